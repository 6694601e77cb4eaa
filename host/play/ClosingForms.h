#pragma once
// The end of a headless session: its forms close as a person would close them, the last opened
// first, each running its close methods.

namespace host {
class Runtime;
}  // namespace host

namespace host::play {

// A form's close method may close others: only the forms still open are closed.
void closeOpenForms(Runtime& runtime);

}  // namespace host::play

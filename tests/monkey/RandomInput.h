#pragma once
// Random input for a scripted session, one script line at a time, in the syntax `olva play`
// reads: pointer presses, releases, clicks and moves over the current form's items, their
// labels, its other objects and bare places of its page; keys and typing; the host moving its
// focus on its own; the clock running on; forms opened (several at once, the same one twice),
// made current and closed. What comes next depends on the forms as they stand, and a seed
// decides everything else.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace host {
class FormInstance;
class Object;
class Runtime;
}  // namespace host

namespace monkey {

class RandomInput {
public:
    explicit RandomInput(std::uint64_t seed) : random_(seed) {}

    // The lines that start an episode: one to three forms opened.
    std::vector<std::string> opening();
    // The next line for the session, given its open forms and its current form (nullptr
    // when none is current).
    std::string next(host::Runtime& runtime, host::FormInstance* current);

private:
    std::string formLine(host::Runtime& runtime, host::FormInstance* current);
    std::string pointerLine(host::FormInstance& form);
    std::string keyLine();
    std::string typeLine();
    std::string focusLine(host::FormInstance& form);
    std::string waitLine();

    // How a script names an object of the form, as a pointer or focus command aims at it.
    std::string someTarget(host::FormInstance& form);
    std::string somePoint(const host::FormInstance& form);
    const std::string& someFormTitle();

    int upTo(int count);  // 0 to count - 1
    bool chance(int percent);
    // The index of a weight, each chosen in proportion to its weight.
    std::size_t weighted(std::initializer_list<int> weights);

    std::mt19937_64 random_;
};

}  // namespace monkey

#pragma once
// The objects a script named lately, kept by the name as it was written and the form it was
// found on, so that a script that clicks the same objects over and over finds each one once.
// A form's tree is made when it opens and keeps its objects and their names until it closes:
// while the object lives, the name finds that object on that form. An object of a form that
// has closed is gone, and a form opened anew (even in the same memory) finds its own.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace host {
class FormInstance;
class Object;
}  // namespace host

namespace host::play {

class KeptObjects {
public:
    // The object kept for written on form; nullptr when none is.
    Object* find(std::string_view written, const FormInstance& form) const;
    // Keeps what written found on form.
    void keep(std::string_view written, const FormInstance& form, Object& object);

private:
    struct Kept {
        std::string written;
        const FormInstance* form = nullptr;
        std::weak_ptr<Object> alive;
        Object* object = nullptr;  // valid while alive has not expired
    };
    // The place of what written found on form before, else of the one kept longest.
    Kept& placeFor(std::string_view written, const FormInstance& form);

    static constexpr std::size_t keptAtMost = 8;
    std::array<Kept, keptAtMost> kept_;
    std::size_t next_ = 0;
};

}  // namespace host::play

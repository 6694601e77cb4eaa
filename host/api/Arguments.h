#pragma once
// Arguments of custom methods. A value argument is stored as it is; a "var" argument is
// passed with std::ref and reached through argument<T>().

#include <any>
#include <functional>
#include <stdexcept>
#include <vector>

namespace host {

using Arguments = std::vector<std::any>;

// The argument at index as a T, whether it was passed by value or with std::ref.
// Throws std::bad_any_cast for a wrong type: a form calling a method with wrong arguments is a
// programming error of the form.
template <class T>
T& argument(Arguments& arguments, std::size_t index) {
    std::any& slot = arguments.at(index);
    if (auto* reference = std::any_cast<std::reference_wrapper<T>>(&slot)) return reference->get();
    return std::any_cast<T&>(slot);
}

}  // namespace host

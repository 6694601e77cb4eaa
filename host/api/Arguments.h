#pragma once
// Arguments of custom methods. A value argument is stored as it is; a "var" argument is
// passed with std::ref and reached through argument<T>(). A call has a few arguments: they are
// held in place, so that a call costs no allocation of its own.

#include <any>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

class Arguments {
public:
    Arguments() = default;
    Arguments(std::initializer_list<std::any> values) {
        for (const std::any& value : values) push_back(value);
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void push_back(std::any value) {
        if (count_ < inPlace_.size())
            inPlace_[count_] = std::move(value);
        else
            more_.push_back(std::move(value));
        ++count_;
    }
    // Throws std::out_of_range past the last argument.
    std::any& at(std::size_t index) {
        if (index >= count_) throw std::out_of_range("no argument " + std::to_string(index));
        return index < inPlace_.size() ? inPlace_[index] : more_[index - inPlace_.size()];
    }

private:
    std::array<std::any, 4> inPlace_;
    std::vector<std::any> more_;
    std::size_t count_ = 0;
};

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

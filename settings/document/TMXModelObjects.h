#pragma once

#include <memory>

namespace TMXModelObjects {

// A new object of the settings model. Every member of the model's classes has its initialiser, so the object
// is not first filled with zeros, as std::make_shared does for a class whose constructor is implicit: that
// fill was a third of making a combo box, and a document makes thousands of settings.
template <typename T>
std::shared_ptr<T> make()
{
    return std::make_shared_for_overwrite<T>();
}

} // namespace TMXModelObjects

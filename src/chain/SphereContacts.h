#pragma once
// How a chain ball reacts to what its trigger volume touches, by the other object's tag: one row
// per tag, so that enemies and bosses add a row for their own objects instead of a branch in the
// chain.
#include <string>
#include <string_view>

namespace cp {
class Object;
}
class Sphere;

namespace contacts {

// What a ball does when it touches an object of the row's tag.
using Handler = void (*)(Sphere& ball, cp::Object& other);
// Adds the row for a tag, or replaces the one already there.
void Add(std::string tag, Handler handler);
// The row for a tag, or null when a ball ignores objects of that tag.
Handler Find(std::string_view tag);

}  // namespace contacts

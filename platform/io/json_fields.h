#pragma once
// The field list of a JSON record: a plain struct names its fields once, by JSON member name and
// member pointer, in a static Fields(). This is all a header needs to declare a record; reading
// and writing it live in json_codec.h.
//
//     struct TransformInfo {
//         glm::vec3 LocalPosition{0.0f};
//         glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
//         glm::vec3 LocalScale{1.0f};
//         static constexpr auto Fields() {
//             return std::make_tuple(platform::Field("LocalPosition", &TransformInfo::LocalPosition),
//                                    platform::Field("LocalRotation", &TransformInfo::LocalRotation),
//                                    platform::Field("LocalScale", &TransformInfo::LocalScale));
//         }
//     };
#include <tuple>

namespace platform {

// One declared field of a record: its JSON member name and the member it maps to.
template <typename Record, typename Member>
struct Field {
    constexpr Field(const char* fieldName, Member Record::*fieldMember)
        : name(fieldName), member(fieldMember) {}
    const char* name;
    Member Record::*member;
};

template <typename Record, typename Member>
Field(const char*, Member Record::*) -> Field<Record, Member>;

// A record is any type with a static Fields() returning a tuple of Field.
template <typename T>
concept JsonRecord = requires {
    T::Fields();
};

}  // namespace platform

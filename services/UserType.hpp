// Who registers: the choices of the registration form. The member names are the Thai words the
// form shows; the server receives the value + 1 as two digits ("01" pupil, "02" teacher, "03" parent).
#pragma once

namespace vantrel {

enum class UserType {
    นักเรียน = 0,   // pupil
    ครู = 1,        // teacher
    ผู้ปกครอง = 2,  // parent
};

} // namespace vantrel

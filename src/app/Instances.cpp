#include "Instances.h"

#include "AboutWnd.h"
#include "ControlWnd.h"
#include "ImplicitInstance.h"
#include "MenuBar1.h"
#include "helpWnd.h"

namespace implicit {

::AboutWnd* AboutWnd() {
    return implicitInstance<::AboutWnd>();
}
::ControlWnd* ControlWnd() {
    return implicitInstance<::ControlWnd>();
}
::helpWnd* helpWnd() {
    return implicitInstance<::helpWnd>();
}

::MenuBar1* MenuBar1() {
    return implicitInstance<::MenuBar1>();
}

} // namespace implicit

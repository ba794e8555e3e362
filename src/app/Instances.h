#pragma once

class AboutWnd;
class ControlWnd;
class helpWnd;
class MenuBar1;

// Program-wide accessors named after the windows they return.
namespace implicit {
::AboutWnd* AboutWnd();
::ControlWnd* ControlWnd();
::helpWnd* helpWnd();
// The application's one menu bar, made at the first request and made the application's then.
::MenuBar1* MenuBar1();
} // namespace implicit

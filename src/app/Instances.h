#pragma once

class AboutWnd;
class ControlWnd;
class helpWnd;
class MenuBar1;
class ReliableChangeWnd;
class ProfileWnd;
class ScoreDifferenceWnd;
class SingleCaseWnd;

// Program-wide accessors named after the windows they return.
namespace implicit {
::AboutWnd* AboutWnd();
::ControlWnd* ControlWnd();
::helpWnd* helpWnd();
::ScoreDifferenceWnd* ScoreDifferenceWnd();
::ReliableChangeWnd* ReliableChangeWnd();
::ProfileWnd* ProfileWnd();
::SingleCaseWnd* SingleCaseWnd();
// The calculator window if it is open, without making one.
::ControlWnd* openControlWnd();
// The application's one menu bar, made at the first request and made the application's then.
::MenuBar1* MenuBar1();
} // namespace implicit

#pragma once

// The windows of the Tools menu, in the menu's order. The menu bar names the one the user chose;
// the application makes it and brings it forward.
enum class ToolWindow { ScoreDifference, ReliableChange, Profile, SingleCase };

#pragma once

// Declares the screens of every subsystem (see Forms::declare), the shell's first: the program
// and every test that needs the whole of it go through this one list, so a subsystem added here
// is in the menus, the rights and the every-screen tests alike.
void registerAllScreens();

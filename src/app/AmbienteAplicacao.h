#pragma once

/// Everything the program sets on the application object before its first window: Brazilian
/// Portuguese for Qt's own dialogs, menus and calendars whatever the machine's locale, the
/// program's icon and its desktop entry. Safe to call more than once.
void PrepararAplicacao();

/*
 * Names the editor's global application object after the running program file.
 */
#include "editor_app_naming.h"

#include "plinder_app.h"

#include <QApplication>

void ensureEditorApplication() {
    theApp.SetNameFromProgramFile();
}

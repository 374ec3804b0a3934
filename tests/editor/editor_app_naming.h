#pragma once

// Names the editor's application object after the test program's file, as start-up does; the
// test program's Qt application is made before the first test.
void ensureEditorApplication();

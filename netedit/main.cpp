/*
 * Hands the command line to the editor's start-up and returns its exit code.
 */
#include "editorstartup.h"

int main(int argc, char* argv[])
{
    return EditorStartup::run(argc, argv);
}

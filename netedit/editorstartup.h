#pragma once

// Start-up of the network editor: the command line, the translators, the window and its
// event loop. Its files are found beside the program, wherever it was started from.
namespace EditorStartup {

// The process exit code.
int run(int argc, char* argv[]);

} // namespace EditorStartup

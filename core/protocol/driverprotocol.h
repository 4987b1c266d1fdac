#pragma once

// The fixed bytes, error codes and command names of the driver protocol. The main program and
// the simulating driver both include this header, so they agree on them.
namespace DriverProtocol {

// A request is compact JSON followed by requestEndMark and requestEnd (0x02 0x0A); a message
// from the driver is JSON text followed by messageEnd.
constexpr char requestEndMark = '\x02';
constexpr char requestEnd = '\n';
constexpr char messageEnd = '\0';

// The "erc" codes of exception frames; the main program reads them by their absolute value.
namespace Erc {
constexpr int system = 4096;
constexpr int badChannel = 4097;
constexpr int sendFailed = 4098;
constexpr int readFailed = 4099;
// Also what the simulator answers to a parameter of the wrong kind or range.
constexpr int missingParameter = 4100;
constexpr int unknownCommand = 4101;
constexpr int notConnected = 4104;
constexpr int writeFailed = 4105;
// A code of its own with the text of sendFailed.
constexpr int sendFailedToo = 4106;
constexpr int jobRunning = 4107;
constexpr int jobCanceled = 4108;
} // namespace Erc

// The "cmd" values of requests.
namespace Cmd {
constexpr char quit[] = "quit";
constexpr char cancel[] = "cancel";
constexpr char getMaxBr[] = "getMaxBr";
constexpr char setMaxBr[] = "setMaxBr";
constexpr char getCS[] = "getCS";
constexpr char setCS[] = "setCS";
constexpr char getRelease[] = "getRelease";
constexpr char getNTX[] = "getNTX";
constexpr char setNTX[] = "setNTX";
constexpr char getRTC[] = "getRTC";
constexpr char setRTC[] = "setRTC";
constexpr char setBR[] = "setBR";
constexpr char setPC[] = "setPC";
constexpr char pcDownload[] = "PCdownload";
constexpr char pcClear[] = "PCclear";
constexpr char sceneryDownload[] = "SceneryDownload";
constexpr char sceneryUpload[] = "SceneryUpload";
constexpr char reboot[] = "reboot";
constexpr char debugOn[] = "debugOn";
constexpr char debugOff[] = "debugOff";
} // namespace Cmd

// The "event" names of the driver's info frames, and the one "what" of an "indication".
namespace Info {
constexpr char greeter[] = "greeter";
constexpr char channels[] = "channels";
constexpr char connectIndication[] = "connect_indication";
constexpr char initDone[] = "init_done";
constexpr char indication[] = "indication";
constexpr char scenarioSwitch[] = "scen_ind";
} // namespace Info

} // namespace DriverProtocol

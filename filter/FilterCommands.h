#pragma once

#include <string>
#include <string_view>
#include <vector>

typedef struct ppd_file_s ppd_file_t;

// The command filter's answers to the scheduler. Queue lines ("STATE:" with the printer-state reasons to set
// or clear, "ATTR:" with the marker levels) and messages go to standard error, the PJL date line to standard
// output, which the scheduler passes on to the device. Text in a queue line has its control characters
// replaced by blanks, so nothing can start a line of its own.

// The UTF-8 text with every control character (C0, DEL, C1, the Unicode line and paragraph separators)
// replaced by a blank and every byte that is no UTF-8 by U+FFFD, so that nothing it holds can start a line
// of its own or steer the scheduler's log.
std::string lineText(std::string_view text);

// One marker line for one level or for four (black, cyan, magenta, yellow); nothing for another count.
// Levels are written as the device sent them, -1 (other), -2 (unknown) and -3 (unavailable) included; any
// other level outside 0 to 100 is written as the scheduler's "unknown".
void WriteTonerLevel(const std::vector<int>& levels);
// For a warning or an error, the one line that sets its reason: the one the warning-status list gives for
// the code, else the code itself when a declared reason of the PPD holds it, else the general one. For no
// condition, the lines that clear every reason of the list and of the PPD.
void WritePrinterStatus(const std::string& code, int type, ppd_file_t* ppd, const char* manufacturer);
// Clears every reason, then sets the general report reason unless the type is 0.
void ResetAllStatus(ppd_file_t* ppd, int type, const char* manufacturer);
// "@PJL DEFAULT SERVICEDATE=yyyymmdd" with today's local date.
void ServiceDate();
// "level: text", the text being format with each "%s" replaced by the next argument ("%%" is a "%") and
// passed through lineText; a text longer than 2047 bytes is not written.
void LogMessage(const char* level, std::string_view format, const std::vector<std::string>& arguments = {});

// The program, as the scheduler runs it: argument 0 the queue, argument 1 the job id or a command word
// ("ReportStatus", "ResetAllStatus", "UpdatePPD"), argument 6 the command file (else standard input), read
// line by line whatever a line's length; the queue's PPD in $PPD, its device in $DEVICE_URI. Exit status 0,
// or 1 when the command file cannot be opened.
int trellickMain(int argc, char* argv[]);

/*
 * Implements two sources of answers: a list of lines held in memory, for script files and given
 * lines, and standard input read through a buffer of its own. At a terminal the reader waits for
 * input and for a pipe at once; the SIGINT handler writes to that pipe, which wakes the wait and
 * makes readLine return "^C". The pipe is global because a signal handler has no object to work
 * on, and a later terminal source uses the same one.
 */
#include "platform/ed/input_source.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/rx/utf8.h"

namespace ed {
namespace {

class LineScript : public InputSource {
 public:
  LineScript(std::vector<std::wstring> lines, std::wstring name) : m_lines(std::move(lines)), m_name(std::move(name)) {}

  std::optional<std::wstring> readLine() override {
    if (m_next >= m_lines.size()) return std::nullopt;
    return m_lines[m_next++];
  }
  bool interactive() const override { return false; }
  // m_next has already moved past the line read last, so it is that line's number counted from 1;
  // before the first read it is 0.
  std::wstring where() const override { return m_name + L":" + std::to_wstring(m_next); }

 private:
  std::vector<std::wstring> m_lines;
  std::wstring m_name;
  std::size_t m_next = 0;
};

// Blank lines are kept, as an empty answer has a meaning at a prompt, but a final line end adds
// none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::wstring> SplitLines(std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(WideFromUtf8(line));
    start = end + 1;
  }
  return lines;
}

// Ctrl-C at the terminal: the handler only writes a byte into a pipe, which
// the reader polls beside standard input, whichever thread took the signal.
int g_interruptPipe[2] = {-1, -1};

// Does nothing but write, which is allowed in a signal handler. If the pipe is full the byte is
// lost without harm, since the waiting bytes already report the interrupt.
void OnInterrupt(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(g_interruptPipe[1], &byte, 1);
}

// Relies on the pipe being non-blocking: read then fails once the pipe is empty, where it would
// otherwise wait for the next Ctrl-C.
void DrainInterrupts() {
  char buffer[64];
  while (read(g_interruptPipe[0], buffer, sizeof buffer) > 0) {
  }
}

class StandardInput : public InputSource {
 public:
  StandardInput() : m_terminal(isatty(STDIN_FILENO) == 1) {
    // With piped input no handler is installed, so Ctrl-C keeps the effect it had.
    if (m_terminal && g_interruptPipe[0] < 0 && pipe(g_interruptPipe) == 0) {
      // Both ends are made non-blocking, the reading end so that draining comes to an end, the
      // writing end so that the handler cannot hang on a full pipe.
      for (int fd : g_interruptPipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      struct sigaction action {};
      action.sa_handler = OnInterrupt;
      sigemptyset(&action.sa_mask);
      sigaction(SIGINT, &action, nullptr);
    }
  }

  std::optional<std::wstring> readLine() override {
    // A Ctrl-C while no prompt waited (a command was working) cancels nothing.
    if (g_interruptPipe[0] >= 0) DrainInterrupts();
    std::string line;
    while (true) {
      // One fill can bring several lines or part of one, so the buffer is searched before more is
      // read, and the rest stays for the next call.
      const std::size_t newline = m_buffer.find('\n');
      if (newline != std::string::npos) {
        line = m_buffer.substr(0, newline);
        m_buffer.erase(0, newline + 1);
        break;
      }
      if (m_eof) {
        if (m_buffer.empty()) return std::nullopt;
        // Text after the last line end still counts as a line; the call after it finds the buffer
        // empty and reports the end.
        line = std::move(m_buffer);
        m_buffer.clear();
        break;
      }
      if (!fill()) {
        // What was typed before Ctrl-C is dropped, or it would become the start of the next
        // answer.
        m_buffer.clear();
        ++m_line;
        return std::wstring(L"^C");
      }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++m_line;
    return WideFromUtf8(line);
  }

  bool interactive() const override { return m_terminal; }
  std::wstring where() const override { return L"input:" + std::to_wstring(m_line); }

 private:
  // Reads what is there into the buffer; false when Ctrl-C came first.
  bool fill() {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_interruptPipe[0], POLLIN, 0}};
    // Without a pipe only standard input is polled.
    const nfds_t count = g_interruptPipe[0] >= 0 ? 2 : 1;
    while (true) {
      const int ready = poll(fds, count, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) {
        m_eof = true;
        return true;
      }
      // Tested before standard input, so that Ctrl-C wins when both are ready.
      if (count == 2 && (fds[1].revents & POLLIN)) {
        DrainInterrupts();
        return false;
      }
      // A hang-up or an error also leads to read, whose result of 0 or less sets m_eof; waiting
      // for POLLIN alone could loop here forever.
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) break;
    }
    char chunk[4096];
    ssize_t n;
    do {
      n = read(STDIN_FILENO, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) m_eof = true;
    else m_buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  bool m_terminal;
  bool m_eof = false;
  std::string m_buffer;
  std::size_t m_line = 0;
};

}  // namespace

std::unique_ptr<InputSource> OpenScriptFile(const std::wstring& path, std::wstring& error) {
  std::ifstream file(Utf8FromWide(path), std::ios::binary);
  if (!file) {
    error = L"cannot open the script " + path;
    return nullptr;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    error = L"cannot read the script " + path;
    return nullptr;
  }
  return std::make_unique<LineScript>(SplitLines(text.str()), path);
}

std::unique_ptr<InputSource> ScriptFromLines(std::vector<std::wstring> lines, std::wstring name) {
  return std::make_unique<LineScript>(std::move(lines), std::move(name));
}

std::unique_ptr<InputSource> TerminalInput() { return std::make_unique<StandardInput>(); }

}  // namespace ed

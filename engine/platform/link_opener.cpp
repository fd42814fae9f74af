// Links open in the desktop's browser through xdg-open, started without a shell and never waited
// for (web_link_opener.cpp opens them in a new tab of the page's browser).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "engine/engine.h"
#include "engine/platform/file_io.h"
#include "engine/platform/platform.h"
#include "engine/platform/software_gl.h"

namespace engine {

bool Platform::StartOpener(const std::string& url) {
  ReapOpeners();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The event log may be standard output; the opener must not write into it.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // Its own process group, so that a Ctrl-C meant for the game does not reach the browser.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  std::vector<char*> env = EnvironmentForChildren();
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    engine_.ReportError("cannot open link " + PrintableText(url) +
                        ": cannot start xdg-open: " + std::strerror(rc));
    return false;
  }
  openers_.push_back(pid);
  return true;
}

void Platform::ReapOpeners() {
  std::erase_if(openers_, [](pid_t pid) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    // ECHILD: someone else reaped it (or SIGCHLD is ignored); either way it is gone.
    return r == pid || (r < 0 && errno != EINTR);
  });
}

}  // namespace engine

// The small services behind their slots: which web addresses may be opened (and that they
// reach the browser helper as one argument, never through a shell), network reachability
// from the machine's routes, and what answers while nothing is installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/services/reachability.h"
#include "platform/services/url_opener.h"
#include "platform/services/vibration.h"
#include "support/fake_services.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::FakeReachability;
using testing_support::FakeUrlOpener;
using testing_support::FakeVibration;
using testing_support::InstallFake;

namespace {

class ServicesTest : public testing_support::EngineTest {};

TEST_F(ServicesTest, OnlyHttpAndHttpsAddressesReachTheBrowser) {
  struct Case {
    std::string url;
    bool opened;
  };
  // The scheme may be in capitals, but it must be http or https at the very start, followed by two
  // slashes and a host. Spaces, line breaks, bytes outside ASCII and very long addresses are
  // refused. A leading hyphen matters because a helper program could take such an argument for an
  // option.
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.reelhand.game", true},
      {"HTTP://Example.com", true},
      {"http://localhost:8080/a#b", true},
      {"https://www.youtube.com/@maker", true},
      {"", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"http:/example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--new-window", false},
      {"-https://example.com", false},
      {"https://ex\xC3\xA4mple.com", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  FakeUrlOpener& browser = InstallFake<FakeUrlOpener>(Browser::service);
  LogCapture log;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(Browser::OpenURL(c.url), c.opened) << c.url;
    // The predicate and the facade have to agree on every address.
    EXPECT_EQ(IsOpenableUrl(c.url), c.opened) << c.url;
    if (c.opened) expected.push_back(c.url);
  }
  EXPECT_EQ(browser.opened, expected);
  // 17 addresses less the 4 accepted leave 13 refusals, one line each. IsOpenableUrl was asked
  // about the same addresses, so it must not log anything itself.
  EXPECT_EQ(log.Count("refused to open"), static_cast<int>(std::size(cases) - expected.size()));
}

TEST_F(ServicesTest, AFailingOpenerIsReportedToTheCaller) {
  // The address below is acceptable, so the false can only come from the opener.
  InstallFake<FakeUrlOpener>(Browser::service).result = false;
  EXPECT_FALSE(Browser::OpenURL("https://example.com"));
}

// A stand-in browser helper that writes how many arguments it got and the first one.
class SystemUrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart.
    dir = std::filesystem::temp_directory_path() / ("reelhand_opener_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    helper = dir / "fake-browser";
    // The helper writes into a FIFO, so the test waits for the helper itself, not for a clock.
    out = dir / "args.fifo";
    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
    // Prints the argument count, a line break and the first argument with nothing after it. The
    // address goes through %s, so percent signs in it are not taken as formats. The temporary
    // stream closes here, which matters because Linux refuses to execute a file that is still open
    // for writing.
    std::ofstream(helper) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << out.string() << "\"\n";
    // Includes the execute permission, without which the helper could not be started.
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // What the helper wrote, once it has closed the FIFO; empty when it wrote nothing for 10 s.
  std::string WaitForArgs() {
    std::string text;
    // Opening a FIFO for reading normally blocks until a writer appears. The non-blocking open
    // returns at once, so a helper that never starts runs into the limit of the poll instead of
    // hanging the test.
    const int fd = ::open(out.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return text;
    pollfd ready{fd, POLLIN, 0};
    // The 10 s apply to each wait, not to the whole loop; a time-out gives 0 and an error -1, and
    // both end it with whatever was read so far.
    while (::poll(&ready, 1, 10000) > 0) {
      char buffer[256];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // One read may deliver only part of the output, so reading goes on until the writer closes
      // its end.
      if (n > 0) {
        text.append(buffer, static_cast<size_t>(n));
      } else if (n == 0) {
        break;  // the helper closed its end (a FIFO reads as ended only once a writer has been)
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        // Reached on real errors only; a read that found nothing yet or was interrupted by a
        // signal goes round again.
        break;
      }
    }
    ::close(fd);
    return text;
  }

  std::filesystem::path dir, helper, out;
};

TEST_F(SystemUrlOpenerTest, TheAddressIsOneArgumentThatNoShellInterprets) {
  // Full of characters that a shell would act on: a semicolon, a command substitution, an
  // ampersand, backquotes, a pipe and both kinds of quotes.
  const std::string url = "https://example.com/a;b$(touch%20x)&c=`id`|d'e\"f";
  SystemUrlOpener opener(helper.string());
  ASSERT_TRUE(opener.Open(url));
  // The leading 1 is the argument count, so the address was neither split nor joined with anything
  // else.
  EXPECT_EQ(WaitForArgs(), "1\n" + url);
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST_F(SystemUrlOpenerTest, RefusedAddressesAndMissingHelpersAreLogged) {
  // Keeps the expected error lines off the console; the capture still sees them.
  Log::SetConsoleOutput(false);
  LogCapture log;
  // The helper exists and can run, so the refusal is due to the address alone.
  EXPECT_FALSE(SystemUrlOpener(helper.string()).Open("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("refused to open 'file:///etc/passwd'"));
  // The reverse case: the address is fine and the program is missing, which has to come back as
  // false.
  EXPECT_FALSE(SystemUrlOpener("reelhand-no-such-helper").Open("https://example.com"));
  EXPECT_TRUE(log.Contains("cannot start 'reelhand-no-such-helper'"));
  Log::SetConsoleOutput(true);
}

// Heading of the Linux IPv4 route table. It must not be taken for a route itself, as the
// unreachable cases that contain it show.
constexpr const char* kIpv4Title =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(ReachabilityTest, AnUpRouteOutsideLoopbackMeansReachable) {
  struct Case {
    const char* what;
    std::string ipv4;
    std::string ipv6;
    bool reachable;
  };
  // Routes that do not count as a connection: the loopback address, and the link-local (fe80) and
  // multicast (ff00) entries on eth0, although their lowest flag bit marks them as up.
  const std::string ipv6Local =
      "00000000000000000000000000000001 80 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "00000000 00000002 00000000 80200001       lo\n"
      "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "00000100 00000001 00000000 00000001     eth0\n"
      "ff000000000000000000000000000000 08 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "00000100 00000003 00000000 00000001     eth0\n";
  // The fourth IPv4 column holds the flags, whose lowest bit means up: 0003 on eth0 has it, while
  // 0000 on wlan0 does not. The last case has no IPv4 route at all, so one global IPv6 route must
  // be enough.
  const Case cases[] = {
      {"nothing readable", "", "", false},
      {"loopback only", std::string(kIpv4Title) + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n",
       ipv6Local, false},
      {"default route over eth0",
       std::string(kIpv4Title) + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "", true},
      {"a route that is down",
       std::string(kIpv4Title) + "wlan0\t0000A8C0\t00000000\t0000\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", ipv6Local, false},
      {"global IPv6 route", std::string(kIpv4Title),
       ipv6Local + "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 "
                   "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n",
       true},
  };
  for (const Case& c : cases) {
    // Works on the text passed in, so the result does not depend on the routes of the machine
    // running the test.
    EXPECT_EQ(LocalReachability::HasNonLoopbackRoute(c.ipv4, c.ipv6), c.reachable) << c.what;
  }
}

TEST_F(ServicesTest, OfflineIsUnreachableAndTheFacadeAsksTheInstalledService) {
  // True means offline, and the answer must then be the same even on a machine that has a
  // connection.
  EXPECT_EQ(LocalReachability(true).GetReachability(), NetworkReachability::NotReachable);
  Network::service.Install(std::make_shared<LocalReachability>(true));
  EXPECT_EQ(Network::GetInternetReachability(), NetworkReachability::NotReachable);

  // Takes the place of the service installed above, so the facade must look up the slot on each
  // call.
  FakeReachability& fake = InstallFake<FakeReachability>(Network::service);
  EXPECT_EQ(Network::GetInternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  fake.reachability = NetworkReachability::NotReachable;
  EXPECT_EQ(Network::GetInternetReachability(), NetworkReachability::NotReachable);
  // Both answers since the fake was installed came from it, so the facade does not cache the first
  // one.
  EXPECT_EQ(fake.queries, 2);
}

// With nothing installed each facade answers "nothing happened" and warns once, and a fake
// that an earlier test installed is never what answers.
TEST(ServicesResetTest, EveryNewEngineStartsWithNoServiceAndTheNullOnesAnswer) {
  {
    // This engine ends with the block while the fakes are still installed; the second one must not
    // inherit them.
    Engine first;
    InstallFake<FakeReachability>(Network::service);
    InstallFake<FakeUrlOpener>(Browser::service);
    InstallFake<FakeVibration>(Vibration::service);
    EXPECT_TRUE(Network::service.IsInstalled());
  }
  Engine second;
  Log::SetConsoleOutput(false);
  LogCapture log;
  EXPECT_FALSE(Network::service.IsInstalled());
  EXPECT_FALSE(Browser::service.IsInstalled());
  EXPECT_FALSE(Vibration::service.IsInstalled());
  // Get returns a reference even when nothing is installed, so the type of the object behind it is
  // checked. A leftover fake would make the cast succeed.
  EXPECT_EQ(dynamic_cast<FakeReachability*>(&Network::service.Get()), nullptr);
  EXPECT_EQ(dynamic_cast<FakeUrlOpener*>(&Browser::service.Get()), nullptr);
  EXPECT_EQ(dynamic_cast<FakeVibration*>(&Vibration::service.Get()), nullptr);

  EXPECT_EQ(Network::GetInternetReachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(Browser::OpenURL("https://example.com"));
  Vibration::VibratePeek();
  // Called a second time so that the count of one below proves the warning is not repeated.
  Vibration::VibratePeek();
  EXPECT_EQ(log.Count("No ReachabilityService is installed"), 1);
  EXPECT_EQ(log.Count("No UrlOpener is installed"), 1);
  EXPECT_EQ(log.Count("No VibrationService is installed"), 1);
  // The console setting outlives this engine, so it is switched back for the tests that follow.
  Log::SetConsoleOutput(true);
}

TEST_F(ServicesTest, TheHeadlessOpenerOpensNothingButNamesTheAddress) {
  Browser::service.Install(std::make_shared<HeadlessUrlOpener>());
  LogCapture log;
  // Reports success although nothing opens, so a caller carries on as it would after a real one.
  EXPECT_TRUE(Browser::OpenURL("https://example.com/channel"));
  EXPECT_TRUE(log.Contains("https://example.com/channel"));
}

}  // namespace

// The phone on the offscreen platform against a real base station on
// loopback: clicks on the handset's key areas drive the call states, the
// menu and the display; a missing or vanishing station; the arguments.
#include "samples/phone/mainwin.h"
#include "samples/phone/mobilephone.h"
#include "samples/phone/tests/station_process.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Fatal {};

class PhoneTest : public ::testing::Test {
 protected:
  StationProcess station;
  std::unique_ptr<MainWin> window;
  std::string errors;
  int fatal_ends = 0;
  std::vector<QString> shown;  // line 1 each time the model served events

  void open(int port) {
    window = std::make_unique<MainWin>(QStringLiteral("127.0.0.1"), port);
    MobilePhone* phone = window->phone();
    phone->setClock([] { return QStringLiteral("12:34"); });
    phone->setServeEvents([this](int) { shown.push_back(line1()); });
    phone->setErrorLine([this](const std::string& line) { errors += line; });
    phone->setFatal([this] {
      ++fatal_ends;
      throw Fatal{};
    });
    window->show();
  }
  void SetUp() override {
    ASSERT_TRUE(station.start()) << station.failure();
    open(station.port());
  }
  void TearDown() override {
    window.reset();
    EXPECT_TRUE(station.stop()) << station.failure();
  }
  void press(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      QPoint at = PhoneUI::centreOf(PhoneUI::buttonOf(*k));
      QTest::mouseClick(window->handset(), Qt::LeftButton, {}, at);
    }
  }
  QString line1() const { return window->handset()->line1()->text(); }
  QString line2() const { return window->handset()->line2()->text(); }
  MobilePhone::State state() const { return window->phone()->state(); }
};

using State = MobilePhone::State;

TEST_F(PhoneTest, ConnectsCallsAndHangsUpAsTheKeysSay) {
  EXPECT_EQ(state(), State::Off);
  press("5C");
  EXPECT_EQ(state(), State::Off);
  press("O");
  EXPECT_EQ(state(), State::Idle);
  EXPECT_EQ(line1(), "12:34");
  EXPECT_EQ(shown, std::vector<QString>{"Connecting ..."});

  press("5550001");
  EXPECT_EQ(state(), State::Dialing);
  EXPECT_EQ(line1(), "Dialing");
  EXPECT_EQ(line2(), "5550001");
  press("O");
  EXPECT_EQ(state(), State::InCall);
  EXPECT_EQ(line1(), "Connected");
  EXPECT_EQ(line2(), "");
  press("123O");
  EXPECT_EQ(state(), State::InCall);
  press("C");
  EXPECT_EQ(state(), State::Idle);
  EXPECT_EQ(line1(), "12:34");

  press("55500012O");
  EXPECT_EQ(state(), State::Busy);
  EXPECT_EQ(line1(), "Busy");
  EXPECT_EQ(line2(), "55500012");
  press("O5");
  EXPECT_EQ(state(), State::Busy);
  press("C");
  EXPECT_EQ(state(), State::Idle);
  EXPECT_EQ(line2(), "");
  EXPECT_EQ(errors, "");
}

TEST_F(PhoneTest, DialsTenDigitsAndClearsThemOneByOne) {
  press("O12345678901");
  EXPECT_EQ(line2(), "1234567890");
  press("CCCCCCCCC");
  EXPECT_EQ(state(), State::Dialing);
  EXPECT_EQ(line2(), "1");
  press("C");
  EXPECT_EQ(state(), State::Dialing);
  EXPECT_EQ(line2(), "");
  press("C");
  EXPECT_EQ(state(), State::Idle);
  EXPECT_EQ(line1(), "12:34");
}

TEST_F(PhoneTest, WalksTheMenuAndItsSubMenus) {
  press("OO");
  EXPECT_EQ(state(), State::Menu);
  const std::pair<const char*, const char*> steps[] = {
      {"D", "Controls"}, {"D", "Power Off"}, {"D", "Directory"}, {"U", "Power Off"}, {"U", "Controls"},
      {"U", "Directory"}, {"O", "Dial"}, {"D", "Add"}, {"O", "Add"}, {"U", "Dial"}, {"O", "Dial"},
      {"5", "Dial"}, {"C", "Directory"}, {"DO", "None"}, {"DO", "None"}, {"C", "Controls"}};
  for (auto [keys, label] : steps) {
    press(keys);
    EXPECT_EQ(state(), State::Menu) << keys << " " << label;
    EXPECT_EQ(line1(), label) << keys;
  }
  press("C");
  EXPECT_EQ(state(), State::Idle);
  EXPECT_EQ(line1(), "12:34");
}

TEST_F(PhoneTest, PowersOffFromTheMenuAndOnAgain) {
  press("OODDO");
  EXPECT_EQ(state(), State::Off);
  EXPECT_EQ(line1(), "");
  press("5");
  EXPECT_EQ(state(), State::Off);
  press("O");
  EXPECT_EQ(state(), State::Idle);
  press("5550001O");
  EXPECT_EQ(line1(), "Connected");
  EXPECT_EQ(errors, "");
}

TEST_F(PhoneTest, EndsWhenTheStationGoesAway) {
  press("O");
  ASSERT_EQ(state(), State::Idle);
  ASSERT_TRUE(station.stop()) << station.failure();
  press("5550001O");
  EXPECT_EQ(fatal_ends, 1);
  EXPECT_EQ(errors.rfind("MobilePhone:", 0), 0u) << errors;
}

TEST_F(PhoneTest, ShowsNetworkBusyWithoutAStationThenConnectsOnceItIsThere) {
  int port = station.port();
  ASSERT_TRUE(station.stop()) << station.failure();
  window.reset();
  errors.clear();
  fatal_ends = 0;
  open(port);
  press("O");
  EXPECT_EQ(state(), State::Off);
  EXPECT_EQ(line1(), "");
  EXPECT_EQ(shown, (std::vector<QString>{"Connecting ...", "Network Busy"}));
  EXPECT_EQ(errors, "MobilePhone:The attempt to connect was forcefully rejected\n");
  EXPECT_EQ(fatal_ends, 0);

  ASSERT_TRUE(station.start(port)) << station.failure();
  press("O");
  EXPECT_EQ(state(), State::Idle);
}

TEST_F(PhoneTest, ClosingAPhoneThatNeverConnectedEndsWithTheErrorLine) {
  window.reset();
  EXPECT_EQ(fatal_ends, 1);
  EXPECT_EQ(errors.rfind("MobilePhone:", 0), 0u) << errors;
}

TEST(PhoneUI, FindsTheButtonUnderAPointEdgesIncluded) {
  const std::pair<QPoint, PhoneUI::Button> table[] = {
      {{77, 160}, PhoneUI::Up},     {{109, 176}, PhoneUI::Up},   {{110, 176}, PhoneUI::None},
      {{77, 180}, PhoneUI::Down},   {{28, 170}, PhoneUI::Clear}, {{166, 186}, PhoneUI::Ok},
      {{134, 213}, PhoneUI::Key3},  {{60, 293}, PhoneUI::Key7},  {{77, 326}, PhoneUI::Key0},
      {{77, 327}, PhoneUI::None},   {{0, 0}, PhoneUI::None},     {{100, 100}, PhoneUI::None}};
  for (auto [point, button] : table) EXPECT_EQ(PhoneUI::buttonAt(point), button) << point.x() << "," << point.y();
}

TEST(PhonesimArguments, TakeHostAndPortOnlyInPairs) {
  QString host;
  int port = 0;
  EXPECT_TRUE(phonesim_arguments({"station", "1900"}, &host, &port));
  EXPECT_EQ(host, "station");
  EXPECT_EQ(port, 1900);
  EXPECT_TRUE(phonesim_arguments({}, &host, &port));
  EXPECT_EQ(host, "localhost");
  EXPECT_EQ(port, 1810);
  EXPECT_FALSE(phonesim_arguments({"station"}, &host, &port));
  EXPECT_EQ(host, "localhost");
  EXPECT_EQ(port, 1810);
  EXPECT_FALSE(phonesim_arguments({"a", "1", "b"}, &host, &port));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

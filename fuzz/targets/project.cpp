// Fuzz targets of the studio's project files: a project file (.kvp, XML or
// the older resource form) opened as the studio opens it, beside the
// sample's objects file or, built with FUZZ_READS_OBJECTS=1, the sample's
// project beside an objects file (.inf). Batch mode: no question is asked.
#include "fuzz/support.h"
#include "project/qdstdata.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdstui.h"
#include "projectfiles/qdsttargetpackage.h"
#include "studio/framework/projectfiles/tests/headless_studio.h"

#include <QCoreApplication>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

std::string g_project;
std::string g_objects;

// Messages are counted, not printed: a damaged file has one by design.
class QuietUi : public QDStUserInterface {
public:
  void message(MessageKind, const QString&, const QString&, bool) override {}
  Answer question(const QString&, const QString&) override { return No; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_set_environment();
  static QCoreApplication app(*argc, *argv);
  static HeadlessStudio studio(true);
  static QuietUi ui;
  QDStUserInterface::install(&ui);
  QDStProject::setModeBatch(true);
  QDStData::initialize(&studio, nullptr);
  QDStData::preferences()->setAutoTag(false);
  QDStTargetPackage::initialize(&studio, nullptr);
  g_project = fuzz_source_text("samples/heating-project/project.kvp");
  g_objects = fuzz_source_text("samples/heating-project/project.inf");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each input in a folder of its own: an old-form project leaves a backup
  // and sub-projects beside it.
  const std::string dir = fuzz_work_dir() + "/p";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  const auto* project = reinterpret_cast<const std::uint8_t*>(g_project.data());
  const auto* objects = reinterpret_cast<const std::uint8_t*>(g_objects.data());
  fuzz_write_file("p/project.kvp", FUZZ_READS_OBJECTS ? project : data, FUZZ_READS_OBJECTS ? g_project.size() : size);
  fuzz_write_file("p/project.inf", FUZZ_READS_OBJECTS ? data : objects, FUZZ_READS_OBJECTS ? size : g_objects.size());
  auto opened = std::make_unique<QDStProject>(QString::fromStdString(dir + "/project.kvp"));
  if (opened->isOpen()) (void)opened->toText();
  opened.reset();
  return 0;
}

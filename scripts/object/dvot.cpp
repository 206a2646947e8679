// The run of the object-test compiler.
#include "scripts/object/dvot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "scripts/object/checker.h"
#include "scripts/object/errors.h"
#include "scripts/object/parser.h"
#include "scripts/object/phases.h"
#include "scripts/object/utils.h"

namespace {

const char* const kUsage =
    "\n"
    "Usage : %1 <SourceFiles>\n"
    "                  -G <GeneratedCode>\n"
    "                  -O <GeneratedFile>\n"
    "                  -OTI <InstrumentationFile>\n"
    "                  -TDF <DynamicFile>\n"
    "                  [-E <NumberOfErrors>]\n"
    "                  [-NODLINE]\n"
    "                  [-NOPATH]\n"
    "                  [-STUDIO_LOG <StudioLogFile>]\n"
    "\n"
    "  <SourceFiles>         : OTD or OTC source files (.otd, .stb, .dcl or .otc).\n"
    "  <GeneratedCode>       : C++.\n"
    "  <GeneratedFile>       : Name of the generated source file (.cc).\n"
    "  <InstrumentationFile> : Name of the instrumentation file (.oti).\n"
    "  <DynamicFile>         : Name of the dynamic file (.tdf).\n"
    "  <NumberOfErrors>      : Maximum number of errors allowed.\n"
    "  <StudioLogFile>       : Name of the Studio log file (.log).\n"
    "\n";

const char* const kRule = "----------------------------------";

std::string with_args(const std::string& text, std::string_view a1, std::string_view a2 = {},
                      std::string_view a3 = {}) {
  const std::string_view args[3] = {a1, a2, a3};
  return ot_place_arguments(text, args, 3);
}

// Loads the translation catalogues; 0, or the exit status 1 after a message.
int load_translations(QCoreApplication& app,
                      std::vector<std::unique_ptr<QTranslator>>& translators) {
  const QByteArray root = qgetenv("KOLVANEDIR");
  if (root.isEmpty()) {
    console_print("Fatal Error: please setup KOLVANEDIR environment variable.\n");
    return 1;
  }
  const QString dir = QString::fromLocal8Bit(root) + QDir::separator() + QStringLiteral("lib") +
                      QDir::separator() + QStringLiteral("locale");
  if (!QFileInfo(dir).isDir()) {
    console_print("Fatal Error: directory doesn't exist '" + dir.toLocal8Bit().toStdString() +
                  "'\n");
    return 1;
  }
  const QString locale = QLocale::system().name();
  for (const char* prefix : {"kolvident_", "dvoprepro_"}) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QString::fromLatin1(prefix) + locale, dir)) {
      app.installTranslator(translator.get());
      translators.push_back(std::move(translator));
    }
  }
  return 0;
}

// The option names as the usage writes them, by code.
const char* option_name(int code) {
  switch (code) {
    case OPT_G: return "-G";
    case OPT_O: return "-O";
    case OPT_OTI: return "-OTI";
    case OPT_TDF: return "-TDF";
    case OPT_E: return "-E";
    case OPT_NODLINE: return "-NODLINE";
    case OPT_NOPATH: return "-NOPATH";
    case OPT_STUDIO_LOG: return "-STUDIO_LOG";
    default: return "";
  }
}

void close_outputs(FiCompilation* context) {
  if (!context) return;
  stream_close(context->outputStream);
  stream_close(context->otiStream);
  stream_close(context->studioLog);
  context->outputStream = context->otiStream = context->studioLog = nullptr;
}

// Releases the tree, the lists, the pool and the context, in this order.
void release_run(FiNode* root) {
  fi_free_tree(root);
  fi_free_name_refs();
  fi_free_words();
  text_pool_free();
  fi_free_compilation(fi_compilation);
  fi_compilation = nullptr;
}

// The parse and check, then the later phases while nothing is counted.
void compile(FiNode* root) {
  dvot_parse_and_check(root);
  if (ot_error_count == 0) stat_generate(root);
  if (ot_error_count == 0) exp_expand(root);
  if (ot_error_count == 0) chk_walk(root);
  if (ot_error_count == 0) exp_generate(root);
}

}  // namespace

FiNode* dvot_begin_run() {
  ot_error_count = 0;
  driver_script_count = 0;
  fi_node_counter = 2;
  fi_current_file = 1;
  text_pool_clear();
  fi_compilation = fi_new_compilation();
  if (!fi_compilation) {
    ot_report(45, nullptr, 0);
    text_pool_free();
    return nullptr;
  }
  fi_free_name_refs();
  fi_free_words();
  FiNode* root = fi_new_script();
  if (!root) {
    ot_report(45, nullptr, 0);
    release_run(nullptr);
  }
  return root;
}

void dvot_parse_and_check(FiNode* root) {
  for (FiCell* source = fi_compilation->sources; source; source = source->next)
    parse_source_file(*static_cast<const std::string*>(source->value), root, false, nullptr);
  chk_walk(root);
}

void dvot_end_run(FiNode* root) {
  close_outputs(fi_compilation);
  release_run(root);
}

int option_code(const char* argument) {
  for (int code = OPT_G; code <= OPT_STUDIO_LOG; ++code)
    if (text_differs(argument, option_name(code)) == 0) return code;
  return OPT_SCRIPT;
}

int decode_options(int argc, char** argv) {
  FiCompilation* context = fi_compilation;
  int given[OPT_STUDIO_LOG + 1 - OPT_SCRIPT] = {};
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    const int code = option_code(argument);
    if (code == OPT_SCRIPT) {
      FiCell* sources = fi_append_string(context->sources, argument);
      if (!sources) {
        ot_report(47, nullptr, 0, argument);
        return -1;
      }
      context->sources = sources;
      continue;
    }
    ++given[code - OPT_SCRIPT];
    if (code == OPT_NODLINE || code == OPT_NOPATH) {
      (code == OPT_NODLINE ? context->noLineDirectives : context->noPath) = 1;
      continue;
    }
    if (i + 1 >= argc) {
      ot_report(57, nullptr, 0, argument);
      return -1;
    }
    const char* value = argv[++i];
    switch (code) {
      case OPT_G:
        if (text_differs(value, "C++") != 0) {
          ot_report(56, nullptr, 0, value, argument);
          return -1;
        }
        context->language = FI_LANG_CPP;
        break;
      case OPT_O: context->outputName = text_pool_intern(value); break;
      case OPT_OTI: context->otiName = text_pool_intern(value); break;
      case OPT_TDF: context->tdfName = text_pool_intern(value); break;
      case OPT_STUDIO_LOG: context->studioLogName = text_pool_intern(value); break;
      case OPT_E: {
        // Read the way strtoul reads it: "12x" is 12, "-1" wraps round.
        const unsigned long limit = std::strtoul(value, nullptr, 10);
        if (limit < 1 || limit > 30000) {
          context->maxErrors = 30;
          ot_report(58, nullptr, 0);
          return -1;
        }
        context->maxErrors = uint32_t(limit);
        break;
      }
    }
  }
  if (!context->sources) {
    ot_report(59, nullptr, 0);
    return -1;
  }
  for (int code : {OPT_G, OPT_O, OPT_OTI, OPT_TDF}) {
    const int count = given[code - OPT_SCRIPT];
    if (count == 0) {
      ot_report(60, nullptr, 0, option_name(code));
      return -1;
    }
    if (count > 1) {
      ot_report(61, nullptr, 0, option_name(code));
      return -1;
    }
  }
  for (int code : {OPT_E, OPT_STUDIO_LOG})
    if (given[code - OPT_SCRIPT] > 1) {
      ot_report(61, nullptr, 0, option_name(code));
      return -1;
    }
  return 0;
}

void print_usage() {
  console_print(with_args(ot_tr("DVO Prepro Usage", kUsage,
                                "Do not translate option (ie -NOPATH) nor file extension (ie .otc "
                                ".cc); %1 is the product name"),
                          "dvoprepro"));
}

void print_banner() {
  console_print(with_args("\n%1 %2 %3\n", ot_tr("KolvIdent", "Ostrand Halcyra Kolvane"),
                          ot_tr("KolvIdent", "C++ Test Compiler"), "7.0.0.1.031.001"));
  console_print(with_args("%1 %2\n\n",
                          ot_tr("KolvIdent", "Copyright (C) the makers of Ostrand Halcyra Kolvane."),
                          ot_tr("KolvIdent", "All rights reserved.")));
}

void print_summary(uint32_t count) {
  console_print(std::string("\n") + kRule + "\n");
  console_print(with_args(ot_tr("DVO Error", "%1 message : %2 Error(s) detected\n"),
                          ot_tr("KolvIdent", "C++ Test Compiler"), std::to_string(count)));
  console_print(std::string(kRule) + "\n\n");
}

int dvot_main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<std::unique_ptr<QTranslator>> translators;
  if (int status = load_translations(app, translators)) return status;
  print_banner();

  FiNode* root = dvot_begin_run();
  if (!root) return -1;
  if (decode_options(argc, argv) != 0) {
    print_usage();
    dvot_end_run(root);
    return -1;
  }
  if (fi_compilation->studioLogName) {
    fi_compilation->studioLog = output_open(fi_compilation->studioLogName->c_str(), OUT_STUDIO_LOG);
    if (!fi_compilation->studioLog) {
      ot_report(43, nullptr, 0, *fi_compilation->studioLogName);
      dvot_end_run(root);
      return -1;
    }
  }
  try {
    compile(root);
  } catch (const std::bad_alloc&) {
    ot_report(1, nullptr, 0);
  }
  dvot_end_run(root);
  if (ot_error_count == 0) return 0;
  print_summary(ot_error_count);
  return -1;
}

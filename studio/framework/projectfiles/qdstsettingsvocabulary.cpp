// The settings vocabulary and its built-in defaults.
#include "projectfiles/qdstsettingsvocabulary.h"

#include "project/qdstdata.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdpropertystore.h"

namespace QDStSettingsVocabulary {

namespace {

// Settings that default to the empty value of their type, by group.
const char* const kEmptyStrings[] = {
    "targetName", "targetPath", "targetFullPath", "sourceExt", "objectExt", "libraryStaticExt",
    "libraryDynamicExt", "binaryExt", "version", "target", "definitionFile", "ge_alk_file_name", "arguments",
    "virtualMachineArguments", "javaMainClass", "javaManifest", "cppFlags", "cflags", "tcflags", "ldflags",
    "mainProc", "st_allocation", "st_thread_function", "st_trace", "st_values", "st_repform", "st_addOptions",
    "st_replay_cmdline_args", "fdc_value", "tsf_value", "misc_options", "dvc_instr_ctrl_prefixe",
    "dvc_user_comment", "dvt_loop_options", "javaStudioPortNb", "dravoClassName", "preparationOptions",
    "reportoptions", "userCommandLine"};
const char* const kFalse[] = {
    "javaBuildJarFile", "linkWithTDP", "debug", "multiThreaded", "dvobreakonerror", "dvonopassdump", "printbuffer",
    "dvkbreakonerror", "dvknopassdump", "dvkconstmethods", "dvkstrictcheck", "st_notShared", "st_thread",
    "st_trace_circular", "st_time", "st_dynfol", "st_item_buf", "st_dtrack", "st_custom", "instantiate_template",
    "dvc_selective_spec", "dvc_no_metrics", "dvc_dump_driver", "dvt_calling_sequenced", "dvt_loop", "dvt_on_fly",
    "dvt_item_buffer", "dvt_partial_dump", "dvp_errors_miu", "javaHitKey", "javaNextGC", "dvq_dump_driver",
    "simulation", "breakontest", "moreoptions", "moreRoptions", "instrumentedComparaison", "secondContext",
    "secondTarget", "secondIntermediateFile", "strictComparaison", "comparaison", "j2meRestriction",
    "metOneLevel"};
const char* const kZero[] = {"clockKind", "st_custom_type", "fdc_name_opt", "tsf_name_opt", "dvc_information",
                             "dvc_instr_ctrl_suffixe", "dvt_signal_action", "filter", "strategy", "reportOutlay"};
const char* const kEmptyLists[] = {
    "ge_incdir", "ge_libdir", "javaJarOtherDir", "sourceDirectories", "javaBootClasspath", "javaClasspath",
    "st_interface_files", "tsf_selective_file", "tsf_selective_class", "exclude_dir", "dump_incoming_list",
    "dump_returning_list", "dump_calling_list", "dvc_selective_functions_list", "dvp_instr_ctrl",
    "javaPackageAnalyze", "javaAnalyze", "javaAnalyzeAlloc", "metRestrictDir"};

// Settings whose default is not the empty value, in table order.
const Setting kValues[] = {
    {"executionFlag", Int, 63, nullptr}, {"computerName", String, 0, "localhost"},
    {"computerAddress", String, 0, "127.0.0.1"}, {"computerPort", Int, 10000, nullptr},
    {"uploaderPort", Int, 7777, nullptr}, {"iniFileName", String, 0, "tp.ini"}, {"ansiMode", Bool, 1, nullptr},
    {"exception", Bool, 1, nullptr}, {"csvSeparator", String, 0, nullptr},
    {"csvDecimalSeparator", String, 0, nullptr}, {"csvThousandSeparator", String, 0, nullptr},
    {"intdir", String, 0, nullptr}, {"outdir", String, 0, nullptr},
    {"testProgram", String, 0, "<default>"}, {"ge_host_workdir", String, 0, "tmp"},
    {"javaJarFileName", String, 0, "<default>"}, {"runtimeFormat", String, 0, "OBJ"},
    {"generationFormat", String, 0, "LIB"}, {"structDefinition", Bool, 1, nullptr},
    {"additionnalObjects", String, 0, nullptr}, {"bufferSize", Int, 1024, nullptr},
    {"maxThreads", Int, 64, nullptr}, {"dvc_rungcatexit", Bool, 1, nullptr}, {"envVariables", Map, 0, nullptr},
    {"nuerror", Int, 30, nullptr}, {"nodline", Bool, 1, nullptr}, {"sourceLanguage", String, 0, "CPP"},
    {"sourceFile", String, 0, "<default>"}, {"otiFile", String, 0, "<default>"},
    {"xrdFile", String, 0, "<default>"}, {"dvomaxinstances", Int, 64, nullptr},
    {"printbuffersize", Int, 1024, nullptr}, {"dvkreflexivestate", Bool, 1, nullptr},
    {"dvkreentrant", Bool, 1, nullptr}, {"st_bufsize", Int, 10, nullptr}, {"st_item_buf_size", Int, 8192, nullptr},
    {"st_dtrack_buf_size", Int, 4096, nullptr}, {"st_interrecv_timeout", Int, 300, nullptr},
    {"no_header_instr", Bool, 1, nullptr}, {"dvc_instr_functions", Int, 1, nullptr},
    {"dvc_instr_calls", Int, 1, nullptr}, {"dvc_instr_blocks", Int, 2, nullptr},
    {"dvc_instr_conditions", Int, 3, nullptr}, {"dvc_tio_name", String, 0, "<default>"},
    {"dvc_selective_no_ternary", Bool, 1, nullptr}, {"dvc_selective_no_inline", Bool, 1, nullptr},
    {"dvc_selective_no_included", Bool, 1, nullptr}, {"dvt_tdf_name", String, 0, "<default>"},
    {"dvt_aggregate_traces", Bool, 1, nullptr}, {"dvt_template_notes", Bool, 1, nullptr},
    {"dvt_split", Bool, 1, nullptr}, {"dvt_split_size", Int, 5000, nullptr},
    {"dvt_split_prefixe", String, 0, "<default>"}, {"dvt_record_max_stack", Bool, 1, nullptr},
    {"dvt_item_buffer_size", Int, 64, nullptr}, {"dvt_time_stamp", Bool, 1, nullptr},
    {"dvt_heap_size", Bool, 1, nullptr}, {"dvt_thread_info", Bool, 1, nullptr},
    {"dvp_tmf_name", String, 0, "<default>"}, {"dvp_errors_fiu", Bool, 1, nullptr},
    {"dvp_errors_sig", Bool, 1, nullptr}, {"dvp_fmwl", Bool, 1, nullptr}, {"dvp_fmwl_queue_len", Int, 100, nullptr},
    {"dvp_fmwl_queue_size", Int, 1024, nullptr}, {"dvp_abwl", Bool, 1, nullptr},
    {"dvp_abwl_zone_size", Int, 16, nullptr}, {"dvp_call_stack", Int, 6, nullptr},
    {"javaObjectHashSize", Int, 1, nullptr}, {"javaClassHashSize", Int, 1, nullptr},
    {"javaTrigger", String, 0, "METHOD"}, {"javaStudioIPAdress", String, 0, "localhost"},
    {"javaTmfFileName", String, 0, "<default>"}, {"javaTsfFileName", String, 0, "<default>"},
    {"javaFilterOption", String, 0, "WITHOUT"}, {"dvq_tzf_name", String, 0, "<default>"},
    {"intermediateFile", String, 0, "<default>"}, {"preproerrorlevel", Bool, 1, nullptr},
    {"noComparaison", Bool, 1, nullptr}, {"javaStub", Bool, 1, nullptr}, {"javaDisplay", Bool, 1, nullptr},
    {"misraconf", String, 0, "<default>"}};

}  // namespace

const QList<Setting>& settings() {
  static const QList<Setting> all = [] {
    QList<Setting> list(std::begin(kValues), std::end(kValues));
    for (const char* n : kEmptyStrings) list.append({n, String, 0, ""});
    for (const char* n : kFalse) list.append({n, Bool, 0, nullptr});
    for (const char* n : kZero) list.append({n, Int, 0, nullptr});
    for (const char* n : kEmptyLists) list.append({n, StringList, 0, nullptr});
    return list;
  }();
  return all;
}

void applyDefaults(QDPropertyStore* store, const QString& configurationName) {
  StudioInterface* studio = QDStData::studioIFace();
  const QString directory = QDFileUtil::generateFilename(configurationName);
  for (const Setting& s : settings()) {
    const QString key = QString::fromLatin1(s.name);
    switch (s.type) {
      case Int: store->setProperty(key, s.number); break;
      case Bool: store->setProperty(key, s.number != 0); break;
      case StringList: store->setProperty(key, QStringList()); break;
      case Map: store->setProperty(key, QMap<QString, QVariant>()); break;
      case String:
        if (key == QLatin1String("csvSeparator"))
          store->setProperty(key, studio ? studio->csvSeparator() : QStringLiteral(","));
        else if (key == QLatin1String("csvDecimalSeparator"))
          store->setProperty(key, studio ? studio->csvDecimalSeparator() : QStringLiteral("."));
        else if (key == QLatin1String("csvThousandSeparator"))
          store->setProperty(key, studio ? studio->csvThousandSeparator() : QStringLiteral(""));
        else if (key == QLatin1String("intdir") || key == QLatin1String("outdir"))
          store->setProperty(key, directory);
        else if (key == QLatin1String("additionnalObjects"))
          store->setProperty(key, QString());
        else
          store->setProperty(key, QString::fromUtf8(s.text ? s.text : ""));
        break;
    }
  }
}

}  // namespace QDStSettingsVocabulary

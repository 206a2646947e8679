// The converter's XML: every element on a line of its own, two blanks of
// indentation a level, every value taken from a legacy file encoded.
#include "projectwriter.h"

#include "project/qdstdata.h"
#include "toolkit/qdxml.h"

namespace {

// The settings of a root configuration with their fixed values; targetName,
// targetPath and intdir take the configuration's target.
const char* const kRootSettings[][2] = {
    {"computerName", "local host"}, {"computerAddress", "127.0.0.1"}, {"computerPort", "10000"},
    {"uploaderPort", "7777"}, {"targetName", ""}, {"targetPath", ""}, {"iniFileName", ""},
    {"sourceLanguage", ""}, {"sourceExt", ""}, {"objectExt", "obj"}, {"binaryExt", "exe"}, {"ansiMode", "true"},
    {"version", ""}, {"target", ""}, {"exception", "true"}, {"definitionFile", ""}, {"intdir", ""},
    {"ge_incdir", ""}, {"ge_alk_file_name", ""}, {"testProgram", "&lt;default&gt;"}, {"arguments", ""},
    {"javaMainClass", ""}, {"ge_host_workdir", "tmp"}, {"javaBuildJarFile", "false"}, {"javaJarFileName", ""},
    {"javaManifest", ""}, {"javaJarOtherDir", ""}, {"cppFlags", ""}, {"cflags", ""}, {"tcflags", ""},
    {"ldflags", ""}, {"additionnalObjects", ""}, {"debug", ""}, {"ge_libdir", ""}, {"javaBootClasspath", ""},
    {"javaClasspath", ""}, {"multiThreaded", "false"}, {"bufferSize", "1024"}, {"maxThreads", "64"},
    {"dvc_rungcatexit", "true"}, {"mainProc", ""}, {"clockKind", "0"}, {"sourceFile", "&lt;default&gt;"},
    {"otiFile", "&lt;default&gt;"}, {"xrdFile", "&lt;default&gt;"}, {"nuerror", "30"}, {"nodline", "true"},
    {"dvobreakonerror", "false"}, {"dvonopassdump", "false"}, {"dvomaxinstances", "64"}, {"printbuffer", "false"},
    {"printbuffersize", "1024"}, {"dvkbreakonerror", "false"}, {"dvknopassdump", "false"},
    {"dvkreflexivestate", "true"}, {"dvkconstmethods", "false"}, {"dvkreentrant", "true"},
    {"dvkstrictcheck", "false"}, {"st_interface_files", ""}, {"st_allocation", ""}, {"st_notShared", "false"},
    {"st_thread", "false"}, {"st_thread_function", ""}, {"st_trace_circular", "false"}, {"st_trace", ""},
    {"st_bufsize", "10"}, {"st_values", ""}, {"st_time", "false"}, {"st_dynfol", "false"}, {"st_item_buf", "false"},
    {"st_item_buf_size", "8192"}, {"st_dtrack", "false"}, {"st_dtrack_buf_size", "4096"},
    {"st_interrecv_timeout", "300"}, {"st_custom", "false"}, {"st_custom_type", "0"}, {"fdc_name_opt", "0"},
    {"fdc_value", ""}, {"tsf_name_opt", "0"}, {"tsf_value", ""}, {"tsf_selective_file", ""},
    {"tsf_selective_class", ""}, {"exclude_dir", ""}, {"dump_incoming_list", ""}, {"dump_returning_list", ""},
    {"dump_calling_list", ""}, {"no_header_instr", "true"}, {"instantiate_template", "false"}, {"misc_options", ""},
    {"dvc_instr_functions", "1"}, {"dvc_instr_calls", "1"}, {"dvc_instr_blocks", "2"}, {"dvc_instr_conditions", "3"},
    {"dvc_tio_name", "&lt;default&gt;"}, {"dvc_selective_no_ternary", "true"}, {"dvc_selective_no_inline", "true"},
    {"dvc_selective_no_included", "true"}, {"dvc_selective_functions_list", ""}, {"dvc_selective_spec", "false"},
    {"dvc_information", "0"}, {"dvc_instr_ctrl_prefixe", ""}, {"dvc_instr_ctrl_suffixe", "0"},
    {"dvc_no_metrics", "true"}, {"dvc_user_comment", ""}, {"dvc_dump_driver", "false"},
    {"dvt_tdf_name", "&lt;default&gt;"}, {"dvt_calling_sequenced", "false"}, {"dvt_aggregate_traces", "true"},
    {"dvt_template_notes", "true"}, {"dvt_split", "true"}, {"dvt_split_size", "5000"},
    {"dvt_split_prefixe", "&lt;default&gt;"}, {"dvt_loop", "false"}, {"dvt_loop_options", ""},
    {"dvt_record_max_stack", "true"}, {"dvt_on_fly", "false"}, {"dvt_item_buffer", "false"},
    {"dvt_item_buffer_size", "64"}, {"dvt_partial_dump", "false"}, {"dvt_signal_action", "0"},
    {"dvt_time_stamp", "true"}, {"dvt_heap_size", "true"}, {"dvt_thread_info", "true"},
    {"dvp_tmf_name", "&lt;default&gt;"}, {"dvp_instr_ctrl", ""}, {"dvp_errors_fiu", "true"},
    {"dvp_errors_miu", "false"}, {"dvp_errors_sig", "true"}, {"dvp_fmwl", "true"}, {"dvp_fmwl_queue_len", "100"},
    {"dvp_fmwl_queue_size", "1024"}, {"dvp_abwl", "true"}, {"dvp_abwl_zone_size", "16"}, {"dvp_call_stack", "6"},
    {"javaObjectHashSize", "1"}, {"javaClassHashSize", "1"}, {"javaTrigger", "METHOD"}, {"javaHitKey", "true"},
    {"javaNextGC", "true"}, {"javaStudioIPAdress", "localhost"}, {"javaStudioPortNb", ""}, {"javaTmfFileName", ""},
    {"javaTsfFileName", ""}, {"javaAnalyze", ""}, {"javaAnalyzeAlloc", ""}, {"javaFilterOption", "WITH"},
    {"dvq_tzf_name", "&lt;default&gt;"}, {"dvq_dump_driver", "false"}, {"dravoClassName", ""},
    {"intermediateFile", "&lt;default&gt;"}, {"simulation", "false"}, {"preproerrorlevel", "true"},
    {"breakontest", "false"}, {"preparationOptions", ""}, {"moreoptions", "false"}, {"moreRoptions", "false"},
    {"reportoptions", ""}, {"noComparaison", "true"}, {"instrumentedComparaison", "false"},
    {"secondContext", "false"}, {"secondTarget", "true"}, {"secondIntermediateFile", "false"},
    {"strictComparaison", "false"}, {"comparaison", "false"}, {"userCommandLine", ""}, {"javaStub", "true"},
    {"javaDisplay", "false"}, {"javaReport", ""}, {"j2meRestriction", "false"}
};

// Control characters have no place in XML text; tabs stay.
QString withoutControls(const QString& value) {
  QString clean;
  clean.reserve(value.size());
  for (QChar c : value)
    if (c.unicode() >= 0x20 || c == u'\t') clean += c;
  return clean;
}

QString itemText(const QString& value) { return QDStData::stringToXMLValue(withoutControls(value)); }

// Element writer over a text buffer.
class XmlOut {
 public:
  void open(const char* tag) {
    line(QStringLiteral("<%1>").arg(QLatin1String(tag)));
    ++m_level;
  }
  void close(const char* tag) {
    --m_level;
    line(QStringLiteral("</%1>").arg(QLatin1String(tag)));
  }
  // An element whose text is a legacy setting or configuration name.
  void value(const char* tag, const QString& value) { raw(tag, elementText(value)); }
  // An element whose text is an item's name or path (the items' own encoding).
  void itemValue(const char* tag, const QString& value) { raw(tag, itemText(value)); }
  // An element whose text is already markup.
  void raw(const char* tag, const QString& markup) {
    line(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), markup));
  }
  void empty(const char* tag) { raw(tag, QString()); }
  QByteArray bytes() const { return m_text.toUtf8(); }

 private:
  void line(const QString& text) { m_text += QString(m_level * 2, u' ') + text + u'\n'; }
  QString m_text;
  int m_level = 1;
};

QString flag(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// The `data` of an item; a configuration's name is a setting's text.
void itemData(XmlOut& x, const QString& name, bool renameable, bool deletable, bool open,
              bool configuration = false) {
  x.open("data");
  if (configuration)
    x.value("name", name);
  else
    x.itemValue("name", name);
  x.raw("renameable", flag(renameable));
  x.raw("deletable", flag(deletable));
  x.raw("open", flag(open));
  x.close("data");
}

void optionalValue(XmlOut& x, const char* tag, const std::optional<QString>& v) {
  if (v) x.value(tag, *v);
}

void writeProjectConfigurations(XmlOut& x, const ConversionInput& in) {
  const auto& confs = in.project->configurations;
  // Every configuration lists the include directories the newest one sees.
  QStringList dirs;
  if (confs.front().seesIncludes)
    for (const QString& d : in.reader->includeDirectories) dirs << elementText(d);
  x.open("configuration_list");
  for (const LegacyConfiguration& c : confs) {
    x.open("configuration");
    x.open("data");
    x.value("name", c.name.value_or(QString()));
    x.close("data");
    optionalValue(x, "targetName", c.targetName);
    optionalValue(x, "targetPath", c.targetPath);
    optionalValue(x, "sourceLanguage", c.sourceLanguage);
    optionalValue(x, "sourceExt", c.sourceExt);
    optionalValue(x, "objectExt", c.objectExt);
    optionalValue(x, "binaryExt", c.binaryExt);
    optionalValue(x, "ansiMode", c.ansiMode);
    optionalValue(x, "version", c.version);
    optionalValue(x, "exception", c.exception);
    x.raw("ge_incdir", dirs.join(u','));
    optionalValue(x, "ge_alk_file_name", c.linkFile);
    optionalValue(x, "dravoClassName", c.className);
    x.close("configuration");
  }
  x.close("configuration_list");
}

void writeTestConfigurations(XmlOut& x, const ConversionInput& in, const LegacyRecord* session) {
  x.open("configuration_list");
  if (in.project) {
    for (const LegacyConfiguration& c : in.project->configurations) {
      x.open("configuration");
      x.open("data");
      x.value("name", c.name.value_or(QString()));
      x.close("data");
      if (session && session->configurationName && c.name == session->configurationName) {
        optionalValue(x, "ge_alk_file_name", session->linkFile);
        optionalValue(x, "cflags", session->cflags);
        optionalValue(x, "tcflags", session->tcflags);
        optionalValue(x, "debug", session->debug);
        optionalValue(x, "simulation", session->simulation);
        optionalValue(x, "preparationOptions", session->preparationOptions);
        optionalValue(x, "moreOptions", session->moreOptions);
        optionalValue(x, "instruComparaison", session->instrumentedComparison);
        optionalValue(x, "secondContext", session->secondContext);
        optionalValue(x, "secondIntermediateFile", session->secondIntermediateFile);
        optionalValue(x, "strictComparaison", session->strictComparison);
      }
      x.close("configuration");
    }
  }
  x.close("configuration_list");
}

// A reference to a script or source file: its node, then its path.
void nodefileRef(XmlOut& x, const ConversionInput& in, const std::optional<QString>& path) {
  const QString p = path.value_or(QString());
  x.open("nodefile_ref");
  x.open("node");
  itemData(x, legacyFileName(p), false, true, false);
  x.raw("checked", flag(false));
  x.raw("background", flag(false));
  writeTestConfigurations(x, in, nullptr);
  x.close("node");
  x.itemValue("filepath", p);
  x.close("nodefile_ref");
}

void writeUnitTesting(XmlOut& x, const ConversionInput& in, const LegacyRecord& session) {
  x.open("unit_testing");
  x.open("test");
  x.open("node");
  itemData(x, legacyBaseName(session.path), true, true, true);
  x.raw("checked", flag(false));
  x.raw("background", flag(false));
  writeTestConfigurations(x, in, &session);
  x.close("node");
  x.open("test_child");
  x.open("unittesting_script");
  x.open("test_script");
  nodefileRef(x, in, session.scriptFile);
  x.empty("cas_selection");
  x.empty("fam_selection");
  x.close("test_script");
  x.close("unittesting_script");
  x.open("source");
  nodefileRef(x, in, session.sourceFile);
  x.raw("integrated", flag(false));
  x.empty("source_child");
  x.close("source");
  x.close("test_child");
  x.close("test");
  x.close("unit_testing");
}

void writeGroup(XmlOut& x, const ConversionInput& in, const LegacyRecord& campaign) {
  x.open("group");
  x.open("node");
  itemData(x, legacyBaseName(campaign.path), false, false, true);
  writeTestConfigurations(x, in, nullptr);
  x.close("node");
  x.open("group_child");
  for (const LegacyRecord* f : campaign.files) {
    if (f->kind == LegacyRecord::Session) writeUnitTesting(x, in, *f);
    if (f->kind == LegacyRecord::Campaign) writeGroup(x, in, *f);
  }
  x.close("group_child");
  x.close("group");
}

void writeRootConfiguration(XmlOut& x, const LegacyConfiguration& c) {
  x.open("configuration");
  itemData(x, c.name.value_or(QString()), true, true, false, true);
  for (const auto& [tag, value] : kRootSettings) {
    const QLatin1String t(tag);
    if (t == QLatin1String("targetName"))
      x.value(tag, c.targetName.value_or(QString()));
    else if (t == QLatin1String("targetPath") || t == QLatin1String("intdir"))
      x.value(tag, c.targetPath.value_or(QString()));
    else
      x.raw(tag, QLatin1String(value));
  }
  x.close("configuration");
}

void writeFileEntries(XmlOut& x, const QStringList& paths) {
  for (const QString& p : paths) {
    x.open("file");
    x.open("tested_tag");
    x.open("tag");
    itemData(x, legacyFileName(p), false, true, false);
    x.itemValue("filepath", p);
    x.raw("line", QStringLiteral("1"));
    x.raw("qualifier", QStringLiteral("0"));
    x.empty("tag_child");
    x.close("tag");
    x.close("tested_tag");
    x.itemValue("filepath", p);
    x.close("file");
  }
}

void folder(XmlOut& x, const char* name, bool renameable, bool deletable, const char* filters,
            const QStringList* files) {
  x.open("folder");
  itemData(x, QLatin1String(name), renameable, deletable, true);
  x.raw("filters", QLatin1String(filters));
  if (files) {
    x.open("folder_child");
    writeFileEntries(x, *files);
    x.close("folder_child");
  } else {
    x.empty("folder_child");
  }
  x.close("folder");
}

}  // namespace

QString elementText(const QString& value) { return QDXML::fromString(withoutControls(value)); }

QByteArray projectHeader(const QString& home) {
  // The document type's system identifier is a URI: quotes and markup
  // characters of the directory are written percent-encoded, as XML readers
  // refuse some of them there.
  QString system;
  for (QChar c : withoutControls(home)) {
    if (c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'&')
      system += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    else
      system += c;
  }
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE project SYSTEM \"%1/lib/project.dtd\" >\n")
      .arg(system)
      .toUtf8();
}

QByteArray projectBody(const ConversionInput& in) {
  XmlOut x;
  QByteArray out = "<project>\n";
  x.open("group");
  x.open("node");
  itemData(x, legacyBaseName(in.projectFile), false, false, true);
  if (in.project && !in.project->configurations.empty()) writeProjectConfigurations(x, in);
  x.close("node");
  x.open("group_child");
  for (const LegacyRecord* c : in.campaigns) writeGroup(x, in, *c);
  for (const LegacyRecord* s : in.sessions) writeUnitTesting(x, in, *s);
  x.close("group_child");
  x.close("group");
  x.itemValue("object_file", in.objectFileName);
  x.raw("sort_method", QStringLiteral("1"));
  x.open("root_configuration_list");
  if (in.project)
    for (const LegacyConfiguration& c : in.project->configurations) writeRootConfiguration(x, c);
  x.close("root_configuration_list");
  x.raw("version_file", QStringLiteral("1"));
  return out + x.bytes() + "</project>\n";
}

QByteArray objectsBody(const ConversionInput& in) {
  XmlOut x;
  x.open("folder");
  itemData(x, QStringLiteral("BaseStation"), false, true, true);
  x.empty("filters");
  x.open("folder_child");
  folder(x, "Scripts", true, true, "*.ptu;*.pts;*.otd;*.otc;*.dcl;*.stb", &in.reader->scriptFiles);
  folder(x, "Sources", true, true, "*.h;*.hxx;*.c;*.cpp;*.cxx;*.cc;*.java;*.ada;*.adb;*.ads;*.spv;*.mat;*.mdl;*.rc;*",
         &in.reader->sourceFiles);
  folder(x, "Dependencies", false, false, "", nullptr);
  x.close("folder_child");
  x.close("folder");
  x.raw("version_file", QStringLiteral("1"));
  return "<objects>\n" + x.bytes() + "</objects>\n";
}

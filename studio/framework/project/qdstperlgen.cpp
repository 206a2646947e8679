// Perl literals and the common part of an item's environment file.
#include "project/qdstperlgen.h"

#include "project/qdstconfiguration.h"
#include "project/qdstnode.h"
#include "project/qdstprojectpref.h"
#include "projectfiles/qdstnodeanalysemacro.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdproperty.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextStream>

namespace {

bool g_failed = false;

QString escaped(const QString& text) {
  QString s;
  s.reserve(text.size() + 8);
  for (QChar c : text) {
    // Perl reads a carriage return before a line end in its source as the
    // line end alone: the literal is closed around a double-quoted "\r".
    if (c == u'\r') {
      s.append(QStringLiteral("'.\"\\r\".'"));
      continue;
    }
    if (c == u'\\' || c == u'\'') s.append(u'\\');
    s.append(c);
  }
  return s;
}

QString expanded(const QString& text, QDStData* node) {
  if (!node || text.isEmpty()) return text;
  QDStNodeAnalyseMacro analyser(node);
  const QString result = analyser.expand(text, QStringLiteral("Prompt Dialog"));
  if (analyser.failed()) g_failed = true;
  return result;
}

// What a node kind answers for one of its operations (called by name, so
// that the kinds need not be known here); null when it has none.
QString callText(QObject* item, const char* method) {
  QString result;
  if (item && item->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
    QMetaObject::invokeMethod(item, method, Qt::DirectConnection, Q_RETURN_ARG(QString, result));
  else if (item)
    result = item->property(method).toString();
  return result;
}

int callInt(QObject* item, const char* method, int fallback) {
  int result = fallback;
  if (item && item->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
    QMetaObject::invokeMethod(item, method, Qt::DirectConnection, Q_RETURN_ARG(int, result));
  else if (item && item->property(method).isValid())
    result = item->property(method).toInt();
  return result;
}

// The statements of one node, with the node's macros expanded in its values.
class Writer {
public:
  Writer(QTextStream& out, QDStNode* node, QDStConfiguration* conf) : m_out(out), m_node(node), m_conf(conf) {}

  QString text(const char* key) const { return m_conf->property(QString::fromLatin1(key)).toString(); }
  int number(const char* key) const { return m_conf->property(QString::fromLatin1(key)).toInt(); }
  bool flag(const char* key) const { return m_conf->property(QString::fromLatin1(key)).toBool(); }
  QStringList list(const char* key) const {
    const QVariant v = m_conf->property(QString::fromLatin1(key));
    return v.typeId() == QMetaType::QStringList ? v.toStringList() : QStringList();
  }

  // $NAME='value'; the value made safe with the node's macros.
  void S(const char* name, const QString& value) { raw(name, QDStPerlGen::safeStr(value, m_node)); }
  void P(const char* name, const QString& value) { raw(name, QDStPerlGen::safePath(value, m_node)); }
  void S0(const char* name, const QString& value) { raw(name, QDStPerlGen::safeStr(value)); }
  void P0(const char* name, const QString& value) { raw(name, QDStPerlGen::safePath(value)); }
  void raw(const char* name, const QString& safe) { m_out << '$' << name << "='" << safe << "';\n"; }
  void N(const char* name, qint64 value) { m_out << '$' << name << '=' << value << ";\n"; }
  void B(const char* name, bool value) { N(name, value ? 1 : 0); }
  // @NAME=('a', 'b'); each item made safe with the node's macros.
  void L(const char* name, const QStringList& items, const char* separator = ", ") {
    QStringList safe;
    for (const QString& i : items) safe.append(u'\'' + QDStPerlGen::safePath(i, m_node) + u'\'');
    m_out << '@' << name << "=(" << safe.join(QLatin1String(separator)) << ");\n";
  }
  // A list written only when it holds something, items joined by ",".
  void L1(const char* name, const QStringList& items) {
    if (!items.isEmpty()) L(name, items, ",");
  }
  // The same with the items as they are: no macro is expanded, but each is
  // still escaped, so that it reads back as it stands.
  void raw1(const char* name, const QStringList& items) {
    if (items.isEmpty()) return;
    QStringList quoted;
    for (const QString& i : items) quoted.append(QDStPerlGen::quote(i));
    m_out << '@' << name << "=(" << quoted.join(u',') << ");\n";
  }

  QTextStream& m_out;
  QDStNode* m_node;
  QDStConfiguration* m_conf;
};

QString tr(const char* text) { return QCoreApplication::translate("QDStPerlGen", text); }

// The files of a kind that the node registered, with its descendants'.
QStringList outFiles(QDStNode* node, const char* kind) {
  QStringList files;
  node->outFileNames(QString::fromLatin1(kind), files);
  return files;
}

void toolOptions(Writer& w, QDStNode* node) {
  const QString sep = QDir::separator();
  const QString name = node->name();
  const QString intdir = w.text("intdir");
  const QString outdir = w.text("outdir");
  // Object testing and the dvk settings.
  w.N("DVO_PREPRO_MAX_ERRORS", w.number("nuerror"));
  w.B("DVO_PREPRO_NODLINE", !w.flag("nodline"));
  const QString xrd = w.text("xrdFile");
  w.P("XRDFILE", xrd == QLatin1String("<default>") ? outdir + sep + name + QStringLiteral(".xrd") : xrd);
  w.B("DVO_STOP_ON_ERROR", w.flag("dvobreakonerror"));
  w.B("DVO_DUMP_SUCCESS", !w.flag("dvonopassdump"));
  w.N("DVO_MAX_INSTANCES", w.number("dvomaxinstances"));
  w.N("DVO_PRINT_BUFFER_SIZE", w.flag("printbuffer") ? w.number("printbuffersize") : 0);
  w.B("DVK_STOP_ON_ERROR", w.flag("dvkbreakonerror"));
  w.B("DVK_DUMP_SUCCESS", !w.flag("dvknopassdump"));
  w.B("DVK_REPORT_REFLEXIVE_STATES", w.flag("dvkreflexivestate"));
  w.B("DVK_INSTR_CONST", w.flag("dvkconstmethods"));
  w.B("DVK_MT_SUPPORT", w.flag("dvkreentrant"));
  w.B("DVK_CONST_ASSERTIONS", w.flag("dvkstrictcheck"));
  // Component testing.
  w.S("DVU_DRAVO_CLASSNAME", w.text("dravoClassName"));
  QString intermediate = w.text("intermediateFile");
  if (intermediate == QLatin1String("<default>")) {
    QDStData* p = node->parent();
    intermediate = u'T' + (p && p->inherits("QDStNodeUnitTesting") ? p->name() : name);
  }
  w.P("DVU_INTERMEDIATE_FILE", intermediate);
  w.B("DVU_SIMULATION", w.flag("simulation"));
  w.B("CONTONWARN", w.flag("preproerrorlevel"));
  w.B("DVU_BREAK_ON_TEST_FAILED", w.flag("breakontest"));
  w.B("DVU_IS_OPTION", w.flag("moreoptions"));
  w.S("DVU_OPTIONS", w.text("preparationOptions"));
  w.N("DVU_FILTER", w.number("filter"));
  w.N("DVU_STRATEGY", w.number("strategy"));
  w.N("DVU_REPORT_OUTLAY", w.number("reportOutlay"));
  w.B("DVU_IS_REPORT_OPTION", w.flag("moreRoptions"));
  w.S("DVU_REPORT_OPTIONS", w.text("reportoptions"));
  w.B("DVU_COMPARE", w.flag("comparaison"));
  // System testing.
  w.L("DVS_INTERFACE_FILES", w.list("st_interface_files"));
  w.S("DVS_ALLOCATION", w.text("st_allocation"));
  w.B("DVS_NOTSHARED", w.flag("st_notShared"));
  w.B("DVS_THREAD", w.flag("st_thread"));
  if (w.flag("st_thread") && w.m_conf->property(QStringLiteral("st_thread_function")).isValid())
    w.S("DVS_THREAD_FUNCTION", w.text("st_thread_function"));
  w.S("DVS_TRACE", w.text("st_trace"));
  w.B("DVS_TRACE_CIRCULAR", w.flag("st_trace_circular"));
  if (w.flag("st_trace_circular") && w.number("st_bufsize") != 0) w.N("DVS_BUFSIZE", w.number("st_bufsize"));
  if (!w.text("st_values").isEmpty()) w.S("DVS_VAL_DISP", w.text("st_values"));
  if (!w.text("st_repform").isEmpty()) w.S("DVS_RA", w.text("st_repform"));
  w.B("DVS_TIME_STAMP", w.flag("st_time"));
  w.B("DVS_DYN_FOLLOW", w.flag("st_dynfol"));
  w.B("DVS_RT_BUFFER", w.flag("st_item_buf"));
  w.N("DVS_BUFFER_SIZE", w.number("st_item_buf_size"));
  w.B("DVS_DYNFLW", w.flag("st_dtrack"));
  w.N("DVS_TAGTBUF_SIZE", w.number("st_dtrack_buf_size"));
  w.B("DVS_PROBE_CUSTOM", w.flag("st_custom"));
  w.N("DVS_PROBE_CUSTOM_TYPE", w.number("st_custom_type"));
  w.S("DVS_ADD_OPTIONS", w.text("st_addOptions"));
  w.S("DVS_REPLAY_CMDLINE_ARGS", w.text("st_replay_cmdline_args"));
  w.N("DVS_INTERRECV_TIMEOUT", w.number("st_interrecv_timeout"));
  // Options shared by the instrumentors.
  const int fdc = w.number("fdc_name_opt"), tsf = w.number("tsf_name_opt");
  w.N("DVG_FDC_NAME_OPT", fdc);
  if (fdc == 2 || fdc == 3) w.P("DVG_FDC_VALUE", w.text("fdc_value"));
  w.N("DVG_TSF_NAME_OPT", tsf);
  if (tsf == 2 || tsf == 3) w.P("DVG_TSF_VALUE", w.text("tsf_value"));
  w.raw1("DVG_SELECTIVE_FILES", w.list("tsf_selective_file"));
  w.raw1("DVG_SELECTIVE_CLASS", w.list("tsf_selective_class"));
  w.L1("DVG_EXCLUDED_DIRS", w.list("exclude_dir"));
  w.raw1("DVG_DUMP_INCOMING_LIST", w.list("dump_incoming_list"));
  w.raw1("DVG_DUMP_RETURNING_LIST", w.list("dump_returning_list"));
  w.raw1("DVG_DUMP_CALLING_LIST", w.list("dump_calling_list"));
  w.B("DVG_HEADER_INSTR", w.flag("no_header_instr"));
  w.B("DVG_INSTANTIATE_TEMPLATE", w.flag("instantiate_template"));
  w.S("DVG_MISC_OPTIONS", w.text("misc_options"));
  // Code coverage.
  w.N("DVC_INSTR_FUNCTIONS", w.number("dvc_instr_functions"));
  w.N("DVC_INSTR_CALLS", w.number("dvc_instr_calls"));
  w.N("DVC_INSTR_BLOCKS", w.number("dvc_instr_blocks"));
  w.N("DVC_INSTR_CONDITIONS", w.number("dvc_instr_conditions"));
  w.P("DVC_TIO_NAME", node->tioFile());
  w.B("DVC_SELECTIVE_TERNARY", w.flag("dvc_selective_no_ternary"));
  w.B("DVC_SELECTIVE_INLINE", w.flag("dvc_selective_no_inline"));
  w.B("DVC_SELECTIVE_INCLUDED", w.flag("dvc_selective_no_included"));
  w.raw1("DVC_SELECTIVE_FUNCTIONS_LIST", w.list("dvc_selective_functions_list"));
  w.B("DVC_SELECTIVE_SPEC", w.flag("dvc_selective_spec"));
  w.N("DVC_INFORMATION", w.number("dvc_information"));
  w.S("DVC_INSTR_CTRL_PREFIX", w.text("dvc_instr_ctrl_prefixe"));
  w.N("DVC_INSTR_CTRL_SUFFIX", w.number("dvc_instr_ctrl_suffixe"));
  w.B("DVC_METRICS", w.flag("dvc_no_metrics"));
  w.S("DVC_USER_COMMENT", w.text("dvc_user_comment"));
  w.B("DVC_DUMP_DRIVER", w.flag("dvc_dump_driver"));
  // Runtime tracing.
  w.P("DVT_TDF_NAME", node->tdfFile());
  w.B("DVT_CALLING_SEQUENCED", w.flag("dvt_calling_sequenced"));
  w.B("DVT_AGGREGATE_TRACES", w.flag("dvt_aggregate_traces"));
  w.B("DVT_TEMPLATE_NOTES", w.flag("dvt_template_notes"));
  w.B("DVT_SPLIT", w.flag("dvt_split"));
  w.N("DVT_SPLIT_SIZE", w.number("dvt_split_size"));
  const QString prefix = w.text("dvt_split_prefixe");
  w.S("DVT_SPLIT_PREFIX", prefix == QLatin1String("<default>") ? QStringLiteral("dvt") : prefix);
  w.B("DVT_LOOP", w.flag("dvt_loop"));
  w.S("DVT_LOOP_FLAGS", w.text("dvt_loop_options"));
  w.B("DVT_RECORD_MAX_STACK", w.flag("dvt_record_max_stack"));
  w.B("DVT_ON_THE_FLY", !w.flag("dvt_on_fly"));
  w.B("DVT_ITEM_BUFFER", w.flag("dvt_item_buffer"));
  w.N("DVT_ITEM_BUFFER_SIZE", w.number("dvt_item_buffer_size"));
  w.B("DVT_PARTIAL_DUMP", w.flag("dvt_partial_dump"));
  w.N("DVT_SIGNAL_ACTION", w.number("dvt_signal_action"));
  w.B("DVT_TIMESTAMP", w.flag("dvt_time_stamp"));
  w.B("DVT_HEAP_SIZE", w.flag("dvt_heap_size"));
  w.B("DVT_THREAD_INFO", w.flag("dvt_thread_info"));
  // Memory profiling, Java memory profiling and performance profiling.
  w.P("DVP_TMF_NAME", node->tmfFile());
  w.L1("DVP_INSTR_CTRL_LIST", w.list("dvp_instr_ctrl"));
  w.B("DVP_REPORTS_FIU", w.flag("dvp_errors_fiu"));
  w.B("DVP_REPORTS_MIU", w.flag("dvp_errors_miu"));
  w.B("DVP_REPORTS_SIG", w.flag("dvp_errors_sig"));
  w.B("DVP_REPORTS_FFM_FMWL", w.flag("dvp_fmwl"));
  if (w.flag("dvp_fmwl")) {
    w.N("DVP_MAX_FREEQ_LENGTH", w.number("dvp_fmwl_queue_len"));
    w.N("DVP_MAX_FREEQ_SIZE", w.number("dvp_fmwl_queue_size"));
  }
  w.B("DVP_REPORTS_ABWL", w.flag("dvp_abwl"));
  w.N("DVP_RED_ZONE_SIZE", w.number("dvp_abwl_zone_size"));
  w.N("DVP_CALL_STACK_SIZE", w.number("dvp_call_stack"));
  w.N("JAVA_OBJECT_HASH_SIZE", w.number("javaObjectHashSize"));
  w.N("JAVA_CLASS_HASH_SIZE", w.number("javaClassHashSize"));
  w.S("JAVA_TRIGGER", w.text("javaTrigger"));
  w.B("JAVA_HIT_KEY", w.flag("javaHitKey"));
  w.B("JAVA_NEXT_GC", w.flag("javaNextGC"));
  w.S("JAVA_STUDIO_IP_ADRESS", w.text("javaStudioIPAdress"));
  w.S("JAVA_STUDIO_PORT_NB", w.text("javaStudioPortNb"));
  w.P("JAVA_TMF_FILENAME", w.text("javaTmfFileName"));
  w.P("JAVA_TSF_FILENAME", w.text("javaTsfFileName"));
  w.L1("JAVA_PACKAGE_ANALYZE", w.list("javaPackageAnalyze"));
  w.L1("JAVA_ANALYZE", w.list("javaAnalyze"));
  w.L1("JAVA_ANALYZE_ALLOC", w.list("javaAnalyzeAlloc"));
  w.S("JAVA_FILTER_OPTION", w.text("javaFilterOption"));
  w.P("DVQ_TZF_NAME", node->tzfFile());
  w.B("DVQ_DUMP_DRIVER", w.flag("dvq_dump_driver"));
  Q_UNUSED(intdir);
}

}  // namespace

QString QDStPerlGen::safeStr(const QString& text, QDStData* node) {
  if (text.isEmpty()) return QStringLiteral("");
  return escaped(expanded(text, node));
}

QString QDStPerlGen::safePath(const QString& path, QDStData* node) { return safeStr(path, node); }

QString QDStPerlGen::quote(const QString& text) { return u'\'' + escaped(text) + u'\''; }

QString QDStPerlGen::stringStatement(const QString& name, const QString& text) {
  return u'$' + name + u'=' + quote(text) + QStringLiteral(";\n");
}

QString QDStPerlGen::numberStatement(const QString& name, qint64 value) {
  return u'$' + name + u'=' + QString::number(value) + QStringLiteral(";\n");
}

QString QDStPerlGen::listStatement(const QString& name, const QStringList& items, const QString& separator) {
  QStringList quoted;
  for (const QString& item : items) quoted.append(quote(item));
  return u'@' + name + QStringLiteral("=(") + quoted.join(separator) + QStringLiteral(");\n");
}

bool QDStPerlGen::isVariableName(const QString& name) {
  static const QRegularExpression re(QStringLiteral("\\A[A-Za-z_]\\w*\\z"), QRegularExpression::NoPatternOption);
  return re.match(name).hasMatch() && name.size() <= 251;
}

bool QDStPerlGen::lastGenerationFailed() { return g_failed; }

void QDStPerlGen::generatePerlVariables(QTextStream& stream, const QList<QDProperty*>& definitions,
                                        QDStConfiguration* configuration, QDStData* node) {
  if (!configuration) return;
  for (QDProperty* p : definitions) {
    const QString name = p->perlVarName();
    // A name is written into the script as code: only plain names are.
    if (!isVariableName(name)) {
      qWarning("QDStPerlGen: setting %s: \"%s\" is not a Perl variable name, left out", qPrintable(p->tag()),
               qPrintable(name));
      continue;
    }
    const QVariant value = configuration->definitionValue(p);
    switch (p->type()) {
      case QMetaType::QString:
        stream << '$' << name << "='" << safeStr(value.toString(), node) << "';\n";
        break;
      case QMetaType::QStringList: {
        QStringList items;
        for (const QString& i : value.toStringList()) items.append(u'\'' + safeStr(i, node) + u'\'');
        stream << '@' << name << "=(" << items.join(u',') << ");\n";
        break;
      }
      case QMetaType::Int:
      case QMetaType::UInt: stream << '$' << name << '=' << value.toInt() << ";\n"; break;
      case QMetaType::Bool: stream << '$' << name << '=' << (value.toBool() ? 1 : 0) << ";\n"; break;
      case QMetaType::QVariantMap: {
        if (value.typeId() != QMetaType::QVariantMap) break;
        const QMap<QString, QVariant> map = value.toMap();
        QStringList pairs;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
          pairs.append(QStringLiteral("{'") + escaped(it.key()) + QStringLiteral("', '") +
                       safeStr(it.value().toString(), node) + QStringLiteral("'}"));
        stream << '@' << name << "=(" << pairs.join(u',') << ");\n";
        break;
      }
      default: break;
    }
  }
}

void QDStPerlGen::generateEnv(QTextStream& stream, QDStData* item) {
  g_failed = false;
  const QString sep = QDir::separator();
  auto P0 = [&stream](const char* name, const QString& value) { stream << '$' << name << "='" << safePath(value) << "';\n"; };
  auto S0 = [&stream](const char* name, const QString& value) { stream << '$' << name << "='" << safeStr(value) << "';\n"; };
  // Step 1: the installation.
  stream << "$OSNAME='linux';\n"
         << "$PATH_SEPARATOR='/';\n";
  P0("DRAVOHOME", QDFileUtil::shortPath(QDStData::installDir()));
  P0("BINDIR", QDFileUtil::shortPath(QDStData::binaryDir()));
  P0("SCRIPTDIR", QDFileUtil::shortPath(QDStData::scriptsDir()) + sep);
  P0("WORKING_DIR", QDir::currentPath());
  if (!item) {
    qWarning(" cannot generate environment no node");
    return;
  }
  // Step 3: the project and the studio.
  QDStData* project = item->project();
  const QString projectName = project ? project->name() : QString();
  const QString projectPath = project ? project->directory() : QString();
  S0("PROJECT_NAME", projectName);
  P0("PROJECT_PATH", projectPath);
  S0("WORKSPACE_NAME", projectName);
  P0("WORKSPACE_PATH", projectPath);
  S0("USERNAME", QDStData::userName());
  if (project) P0("DRAVO_TPM_ROOT", projectPath);
  stream << "$STUDIO_PORT=" << QDStData::port() << ";\n";
  QDStNode* node = QDStNode::toNode(item);
  if (!node) return;
  // Step 5: the live trace channel of a system test.
  QDStData* systemTest = item->inherits("QDStNodeSystemTesting") ? item
                         : item->inherits("QDStNodeTestScript")    ? item->parentOfClass("QDStNodeSystemTesting")
                                                                   : nullptr;
  if (systemTest) {
    const int channel = callInt(systemTest, "connectedTDFChannel", -1);
    if (channel >= 0) stream << "$TDF_CHANNEL=" << channel << ";\n";
  }
  QDStConfiguration* conf = node->currentConfiguration();
  if (!conf) {
    qWarning(" cannot generate environment no configuration");
    return;
  }
  Writer w(stream, node, conf);
  // Step 7: node and configuration.
  const int flags = w.number("executionFlag");
  const bool ada = conf->languageType() == 4;
  QString stage;
  const char* order = "cptler";
  for (int bit = 0; bit < 6; ++bit)
    if (flags & (1 << bit)) stage.append(QLatin1Char(order[bit]));
  w.S0("CONFIGURATION", conf->name());
  stream << ((flags & 0x100) ? "$EXECMODE='DEBUG';\n" : "$EXECMODE='NORMAL';\n");
  w.raw("STAGE", stage);
  w.S("NAME", node->name());
  w.P("FILENAME", node->inherits("QDStNodeFileRef") ? callText(node, "absolutePath") : QString());
  // Step 8: the target package.
  const QString targetPath = w.text("targetPath");
  QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages();
  QDStTargetPackage* package = installed ? installed->targetPackage(targetPath) : nullptr;
  const QString missing = tr("Error: Unable to generate the Divize Dizizivazo Dazi path because the target package "
                             "named [%1] cannot be found in the installation")
                              .arg(targetPath);
  w.P("TARGETDIR", package ? QDFileUtil::shortPath(package->fullPath()) : missing);
  w.P("LP_TARGETDIR", package ? package->fullPath() : missing);
  w.P("INIFILE", w.text("iniFileName"));
  // Step 9: live channels, host and directories.
  const QString intdir = w.text("intdir");
  w.P("LOGFILENAME", node->logFilename());
  w.S("HOSTNAME", w.text("computerName"));
  w.S("ADDRESS", w.text("computerAddress"));
  w.N("PORT", w.number("computerPort"));
  w.N("UPLOADER_PORT", w.number("uploaderPort"));
  w.P("HOST_WORKING_DIR", w.text("ge_host_workdir"));
  w.P("INTDIR", intdir);
  w.P("OUTDIR", w.text("outdir"));
  w.S("CSV_SEPARATOR", w.text("csvSeparator"));
  w.S("CSV_DECIMAL_SEPARATOR", w.text("csvDecimalSeparator"));
  w.S("CSV_THOUSAND_SEPARATOR", w.text("csvThousandSeparator"));
  // Step 10: build inputs.
  w.L("SOURCES_DIR_LIST", w.list("sourceDirectories"));
  w.B("STRUCT_AS_CLASS", w.flag("structDefinition"));
  w.L("INCLUDE_DIR_LIST", w.list("ge_incdir"));
  if (!w.text("ge_alk_file_name").isEmpty()) w.P("USER_ALK_FILE", w.text("ge_alk_file_name"));
  w.S("SRCEXT", w.text("sourceExt"));
  w.S("OBJEXT", w.text("objectExt"));
  w.S("EXEEXT", w.text("binaryExt"));
  w.S("CPPFLAGS", w.text("cppFlags"));
  w.S("CFLAGS", w.text("cflags"));
  // Conditions are split on the expanded text, then each made safe: an
  // escaped comma stays in its condition.
  QStringList conditions;
  const QString tcflags = expanded(w.text("tcflags"), node).trimmed();
  if (!tcflags.isEmpty())
    for (const QString& c : splitWithEscapes(QStringLiteral(","), tcflags)) conditions.append(c.trimmed());
  {
    QStringList quoted;
    for (const QString& c : conditions) quoted.append(quote(c));
    stream << "@GENERATION_CONDITION=(" << quoted.join(QStringLiteral(", ")) << ");\n";
  }
  w.B("DEBUG", w.flag("debug"));
  w.S("TDP_LANGUAGE", w.text("sourceLanguage").toUpper());
  w.L("LIBRARY_DIR_LIST", w.list("ge_libdir"));
  // Step 11: files the node produced.
  w.L("OBJECTS", outFiles(node, "OBJ"));
  w.L("XOB", outFiles(node, "XOB"));
  QStringList libraries;
  for (QDStData* d : node->childrenOfClass("QDStNode", true)) {
    QStringList mine;
    QDStNode::toNode(d)->outFileNames(QStringLiteral("LIB"), mine);
    for (const QString& f : mine)
      if (!libraries.contains(f)) libraries.append(f);
  }
  w.L("ADDITIONAL_LIBRARIES", libraries);
  // Step 12: Java packaging and description files.
  QDStData* test = node->inherits("QDStNodeTest") ? node : node->parentOfClass("QDStNodeTest");
  w.B("JAVA_BUILDJARFILE", w.flag("javaBuildJarFile"));
  w.P("JAVA_JARFILENAME", test ? callText(test, "binaryTester") : QString());
  w.P("JAVA_MANIFEST", w.text("javaManifest"));
  w.L("JAVA_JAR_OTHER_DIR", w.list("javaJarOtherDir"));
  w.L("FDCFILES", outFiles(node, "FDC"));
  w.L("OTSFILES", outFiles(node, "OTS"));
  const QVariant env = conf->property(QStringLiteral("envVariables"));
  if (env.typeId() == QMetaType::QVariantMap) {
    const QMap<QString, QVariant> map = env.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
      stream << "$ENV{" << quote(it.key()) << "} = '" << safeStr(it.value().toString(), node) << "';\n";
  }
  // Step 13: the test program.
  if (node->inherits("QDStNodeTest")) {
    const QString tester = callText(node, "binaryTester");
    w.P("TESTPROGRAM", tester.isEmpty() ? QString() : node->determineRelativePathFile(tester));
    w.P("TESTPROGRAM_ABS", tester.isEmpty() ? QString() : QDFileUtil::cleanDirPath(tester));
  } else {
    w.raw("TESTPROGRAM", QString());
    w.raw("TESTPROGRAM_ABS", QString());
  }
  w.S("ARGUMENTS", w.text("arguments"));
  w.S("VIRTUAL_MACHINE_ARGUMENTS", w.text("virtualMachineArguments"));
  w.S("BINARYEXT", w.text("binaryExt"));
  w.S("LDFLAGS", w.text("ldflags"));
  w.S("LIBRARIES", w.text("additionnalObjects"));
  // Step 14: the target runtime.
  w.B("DVL_MULTI_THREADS", w.flag("multiThreaded"));
  w.N("DVL_BUFFER_SIZE", w.number("bufferSize"));
  w.N("DVL_THREADS_MAX", w.number("maxThreads"));
  w.S("DVL_MAIN_PROCEDURE", w.text("mainProc"));
  w.N("DVL_CLOCK_KIND", w.number("clockKind"));
  w.B("DVC_RUN_GC_AT_EXIT", w.flag("dvc_rungcatexit"));
  // Step 15: the raw result dump and the test name.
  if (node->inherits("QDStNodeTest")) {
    w.P("DVL_OUT_FILE", intdir + sep + node->name() + QStringLiteral(".spt"));
    w.S("TEST_NAME", node->name());
  } else {
    const QString testName = test ? test->name() : QStringLiteral("dvlout");
    w.S("TEST_NAME", testName);
    w.P("DVL_OUT_FILE", intdir + sep + testName + QStringLiteral(".spt"));
  }
  // Step 16: Java run and result files.
  w.L("JAVA_BOOTCLASSPATH", w.list("javaBootClasspath"));
  w.L("JAVA_CLASSPATH", w.list("javaClasspath"));
  w.S("JAVA_MAIN_CLASS", w.text("javaMainClass"));
  w.P("TDFFILE", node->tdfFile());
  const QString sourceFile = w.text("sourceFile");
  w.P("SRCFILE", sourceFile == QLatin1String("<default>") ? node->name() + u'.' + w.text("sourceExt") : sourceFile);
  const QString otiFile = w.text("otiFile");
  w.P("OTIFILE", otiFile == QLatin1String("<default>") ? intdir + sep + node->name() + QStringLiteral(".oti") : otiFile);
  // Step 17: the tool options.
  toolOptions(w, node);
  // Step 18: feature modes.
  auto under = [node](const char* kind) { return node->inherits(kind) || node->parentOfClass(kind); };
  w.B("DVOMODE", under("QDStNodeObjectTesting"));
  w.B("DVUMODE", under("QDStNodeUnitTesting"));
  w.B("DVSMODE", under("QDStNodeSystemTesting"));
  w.B("DVJMODE", under("QDStNodeJavaTesting"));
  w.B("DVPMODE", (flags & 0x800) && !ada);
  w.B("DVQMODE", (flags & 0x1000) && !ada);
  w.B("DVCMODE", flags & 0x200);
  w.B("DVTMODE", (flags & 0x400) && !ada);
  w.B("DVKMODE", (flags & 0x2000) && !ada);
  w.B("DVMMODE", flags & 0x8000);
  w.B("MISRA_MODE", flags & 0x10000);
  w.B("DVS_PROBE", (flags & 0x4000) && !ada);
  // Step 19: Java display, metrics and coding rules.
  w.B("JAVA_STUB", w.flag("javaStub"));
  w.B("JAVA_DISPLAY", w.flag("javaDisplay"));
  w.B("MET_ONE_LEVEL", w.flag("metOneLevel"));
  w.L("MET_RESTRICT_DIR", w.list("metRestrictDir"));
  const QString misra = w.text("misraconf");
  if (misra == QLatin1String("<default>")) {
    StudioInterface* studio = QDStData::studioIFace();
    QString plugins = studio ? studio->pluginsDir() : QString();
    if (plugins.isEmpty()) plugins = QDInstall::pluginsDir();
    w.P("MISRA_CONF", plugins + sep + QStringLiteral("Common") + sep + QStringLiteral("lib") + sep +
                          QStringLiteral("confrule.xml"));
  } else {
    w.P("MISRA_CONF", QFileInfo(misra).isRelative() ? projectPath + sep + misra : misra);
  }
  // Step 20: the file's encoding.
  QTextCodec* codec = QTextCodec::codecForLocale();
  stream << "$MIME_NAME = '" << (codec ? QString::fromLatin1(codec->name()) : QStringLiteral("ISO-8859-1")) << "';\n";
  // Step 21: verbosity.
  if (QDStProjectPref* pref = QDStData::preferences(); pref && pref->verbose())
    stream << "$ENV{'DRAVOSTUDIO_VERBOSE'} = '1';\n";
  // Step 22: the configuration's own Perl variables.
  generatePerlVariables(stream, conf->perlVariables(), conf, node);
}

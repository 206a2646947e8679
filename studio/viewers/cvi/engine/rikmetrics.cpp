// The small services of the engine: the message layer, the rate formulas,
// the base metrics of nodes with their aggregation and the metric catalogue.
#include "rikmodel.h"

#include <cmath>
#include <cstdio>

namespace {
RikMessageCallback g_message = nullptr;
RikTextCallback g_text = nullptr;
}  // namespace

RikFatalCallback g_rikFatal = nullptr;

void ApiRikSetMessageCallback(RikMessageCallback callback) { g_message = callback; }
void ApiRikSetFatalCallback(RikFatalCallback callback) { g_rikFatal = callback; }
void ApiRikSetTextCallback(RikTextCallback callback) { g_text = callback; }

void rik_message(int level, const char* key, const QStringList& args) {
  if (g_message) {
    g_message(level, key, args);
    return;
  }
  std::fprintf(stderr, "%s\n", key);
}

void rik_internal(const QString& text) {
  rik_message(2, "APIRIK_MSG_INTERNAL_ERROR", {text});
  throw RikFailure(text.toStdString());
}

QString rik_text(const char* key, const char* builtin) {
  if (g_text) {
    const QString t = g_text(key);
    if (!t.isNull()) return t;
  }
  return QString::fromLatin1(builtin);
}

double rik_rate(uint32_t c, uint32_t t) {
  if (t == 0) return -1;
  if (c == t) return 100;
  if (c == 0) return 0;
  if (uint64_t(t - c) * 2000 <= t) return 99.9;
  if (uint64_t(c) * 2000 <= t) return 0.1;
  return double((uint64_t(c) * 10000 / t + 5) / 10) * 0.1;
}

QString rik_rate_text(uint32_t c, uint32_t t) {
  if (t == 0) return QStringLiteral("none");
  return QString::asprintf(" %5.01f%% (%lu/%lu)", rik_rate(c, t), static_cast<unsigned long>(c), static_cast<unsigned long>(t));
}

QString rik_time_text(double effort, double stroud) {
  if (stroud <= 0) stroud = 18.0;
  unsigned long seconds = static_cast<unsigned long>(effort / stroud);
  unsigned long hours = seconds / 3600;
  unsigned long minutes = (seconds % 3600) / 60;
  if (seconds % 60) ++minutes;
  if (minutes == 60) { ++hours; minutes = 0; }
  if (hours == 0) return QString::asprintf("%8lumin", minutes);
  if (hours < 10) return QString::asprintf("%8luhrs %02lumin", hours, minutes);
  return QString::asprintf("%8luhrs", hours);
}

void rik_metrics_add_base(RikNode* node, int number, const std::vector<uint32_t>& v) {
  RikMetrics& m = node->metrics;
  if (m.has[number]) rik_internal(QStringLiteral("AddBaseMetric() : don't use twice the same metric for one node !"));
  m.has[number] = true;
  switch (number) {
    case 0: m.vg = v[0]; break;
    case 2: m.inst = v[0]; m.nesting = v[1]; break;
    case 4:
      for (int i = 0; i < 5; ++i) m.lines[i] = v[i];
      m.lines[5] = v[1] + v[2];
      m.lines[6] = v[2] + v[3];
      m.commentRate = v[0] ? double(m.lines[6]) * 100.0 / v[0] : 0;
      m.comments = v[5];
      break;
    case 6: {
      for (int i = 0; i < 4; ++i) m.hals[i] = v[i];
      m.vocabulary = v[0] + v[1];
      m.length = v[2] + v[3];
      m.volume = m.vocabulary > 0 ? m.length * std::log2(double(m.vocabulary)) : 0;
      m.difficulty = v[1] ? (v[0] / 2.0) * (double(v[3]) / v[1]) : 0;
      m.effort = m.volume * m.difficulty;
      m.errors = m.volume / 3000.0;
      break;
    }
    default: break;
  }
}

namespace {

// Folds a node's own and aggregated metrics into its parent's aggregates.
void foldInto(RikNode* node, RikNode* parent) {
  RikMetrics& m = node->metrics;
  RikMetrics& p = parent->metrics;
  auto& pv = p.vgAgg;
  if (m.has[0]) {
    p.has[1] = true;
    ++pv.count;
    pv.sum += m.vg;
    if (m.vg > pv.max || !pv.maxNode) { pv.max = m.vg; pv.maxNode = node; }
  }
  if (m.has[1]) {
    p.has[1] = true;
    pv.count += m.vgAgg.count;
    pv.sum += m.vgAgg.sum;
    if (m.vgAgg.max > pv.max || !pv.maxNode) { pv.max = m.vgAgg.max; pv.maxNode = m.vgAgg.maxNode; }
  }
  if (p.has[1] && pv.count) pv.mean = double(pv.sum) / pv.count;
  auto& pi = p.instAgg;
  auto foldInst = [&](uint32_t sum, uint32_t inst, RikNode* instNode, uint32_t nest, RikNode* nestNode) {
    p.has[3] = true;
    pi.sum += sum;
    if (inst > pi.maxInst || !pi.maxInstNode) { pi.maxInst = inst; pi.maxInstNode = instNode; }
    if (nest > pi.maxNest || !pi.maxNestNode) { pi.maxNest = nest; pi.maxNestNode = nestNode; }
  };
  if (m.has[2]) foldInst(m.inst, m.inst, node, m.nesting, node);
  if (m.has[3]) foldInst(m.instAgg.sum, m.instAgg.maxInst, m.instAgg.maxInstNode, m.instAgg.maxNest, m.instAgg.maxNestNode);
  auto& pl = p.linesAgg;
  auto foldLines = [&](const uint32_t* lines, uint32_t comments, uint32_t total, RikNode* totalNode, uint32_t src,
                       RikNode* srcNode, double rate, RikNode* rateNode) {
    p.has[5] = true;
    for (int i = 0; i < 7; ++i) pl.lines[i] += lines[i];
    pl.comments += comments;
    pl.rate = pl.lines[0] ? double(pl.lines[6]) * 100.0 / pl.lines[0] : 0;
    if (total > pl.maxTotal || !pl.maxTotalNode) { pl.maxTotal = total; pl.maxTotalNode = totalNode; }
    if (src > pl.maxSrc || !pl.maxSrcNode) { pl.maxSrc = src; pl.maxSrcNode = srcNode; }
    if (rate < pl.minRate) { pl.minRate = rate; pl.minRateNode = rateNode; }
  };
  if (m.has[4]) foldLines(m.lines, m.comments, m.lines[0], node, m.lines[5], node, m.commentRate, node);
  if (m.has[5])
    foldLines(m.linesAgg.lines, m.linesAgg.comments, m.linesAgg.maxTotal, m.linesAgg.maxTotalNode, m.linesAgg.maxSrc,
              m.linesAgg.maxSrcNode, m.linesAgg.minRate, m.linesAgg.minRateNode);
  auto& ph = p.halsAgg;
  auto foldHals = [&](double effort, double sum, RikNode* effortNode) {
    p.has[7] = true;
    ph.sumEffort += sum;
    if (effort > ph.maxEffort || !ph.maxNode) { ph.maxEffort = effort; ph.maxNode = effortNode; }
  };
  if (m.has[6]) foldHals(m.effort, m.effort, node);
  if (m.has[7]) foldHals(m.halsAgg.maxEffort, m.halsAgg.sumEffort, m.halsAgg.maxNode);
}

void aggregate(RikNode* node, RikNode* parent) {
  for (RikNode* c = node->firstChild; c; c = c->next) aggregate(c, node);
  foldInto(node, parent);
}

void collectVg(RikNode* node, double mean, double& sum) {
  if (node->metrics.has[0]) sum += (mean - node->metrics.vg) * (mean - node->metrics.vg);
  for (RikNode* c = node->firstChild; c; c = c->next) collectVg(c, mean, sum);
}

void pass2(RikNode* node) {
  if (node->metrics.has[1]) {
    if (node->metrics.vgAgg.count == 0) rik_internal(QStringLiteral("No card in CalculMetricsPass2()"));
    double sum = 0;
    for (RikNode* c = node->firstChild; c; c = c->next) collectVg(c, node->metrics.vgAgg.mean, sum);
    node->metrics.vgAgg.sd = std::sqrt(sum / node->metrics.vgAgg.count);
  }
  for (RikNode* c = node->firstChild; c; c = c->next) pass2(c);
}

}  // namespace

void rik_metrics_aggregate(RikContext* context) {
  context->root.metrics = RikMetrics();
  for (auto& file : context->files)
    for (RikNode* n = file->first; n; n = n->next) aggregate(n, &context->root);
  if (context->root.metrics.has[1] && context->root.metrics.vgAgg.count) {
    double sum = 0;
    for (auto& file : context->files)
      for (RikNode* n = file->first; n; n = n->next) collectVg(n, context->root.metrics.vgAgg.mean, sum);
    context->root.metrics.vgAgg.sd = std::sqrt(sum / context->root.metrics.vgAgg.count);
  }
  for (auto& file : context->files)
    for (RikNode* n = file->first; n; n = n->next) pass2(n);
}

QList<QPair<QString, QString>> ApiRikGetNodeMetrics(RikContext* context, RikNode* node) {
  QList<QPair<QString, QString>> rows;
  if (!context || !node) return rows;
  const RikMetrics& m = node->metrics;
  auto u = [](unsigned long v) { return QString::asprintf("%8lu", v); };
  auto f = [](double v) { return QString::asprintf("%11.2f", v); };
  auto pc = [](double v) { return QString::asprintf("%11.2f%%", v); };
  auto row = [&](const char* key, int number, const QString& value) {
    rows.append({QString::fromLatin1(key), m.has[number] ? value : QStringLiteral("not computed")});
  };
  row("APIRIK_MSG_VG", 0, u(m.vg));
  row("APIRIK_MSG_VG_SUM", 1, u(m.vgAgg.sum));
  row("APIRIK_MSG_VG_MEAN", 1, f(m.vgAgg.mean));
  row("APIRIK_MSG_VG_MAX", 1, u(m.vgAgg.max));
  row("APIRIK_MSG_VG_SD", 1, f(m.vgAgg.sd));
  row("APIRIK_MSG_NB_INST", 2, u(m.inst));
  row("APIRIK_MSG_MAX_IMBR", 2, u(m.nesting));
  row("APIRIK_MSG_NB_INST_SUM", 3, u(m.instAgg.sum));
  row("APIRIK_MSG_MAX_INST", 3, u(m.instAgg.maxInst));
  row("APIRIK_MSG_MAX_IMBR", 3, u(m.instAgg.maxNest));
  static const char* const lineKeys[] = {"APIRIK_MSG_TOTAL", "APIRIK_MSG_SRC", "APIRIK_MSG_SRC_COMMENT", "APIRIK_MSG_COMMENT",
                                         "APIRIK_MSG_EMPTY", "APIRIK_MSG_SRC_TOTAL", "APIRIK_MSG_COMMENT_TOTAL"};
  for (int i = 0; i < 7; ++i) row(lineKeys[i], 4, u(m.lines[i]));
  row("APIRIK_MSG_COMMENT_RATE", 4, pc(m.commentRate));
  row("APIRIK_MSG_NB_COMMENTS", 4, u(m.comments));
  row("APIRIK_MSG_TOTAL", 5, u(m.linesAgg.lines[0]));
  row("APIRIK_MSG_MAX_TOTAL", 5, u(m.linesAgg.maxTotal));
  for (int i = 1; i < 6; ++i) row(lineKeys[i], 5, u(m.linesAgg.lines[i]));
  row("APIRIK_MSG_MAX_SRC_TOTAL", 5, u(m.linesAgg.maxSrc));
  row("APIRIK_MSG_COMMENT_TOTAL", 5, u(m.linesAgg.lines[6]));
  row("APIRIK_MSG_COMMENT_RATE", 5, pc(m.linesAgg.rate));
  row("APIRIK_MSG_MIN_COMMENT_RATE", 5, pc(m.linesAgg.minRate));
  row("APIRIK_MSG_NB_COMMENTS", 5, u(m.linesAgg.comments));
  row("APIRIK_MSG_HALSTEAD_VOCABULARY", 6, u(m.vocabulary));
  row("APIRIK_MSG_HALSTEAD_SIZE", 6, u(m.length));
  row("APIRIK_MSG_HALSTEAD_VOLUME", 6, f(m.volume));
  row("APIRIK_MSG_HALSTEAD_DIFFICULTY", 6, f(m.difficulty));
  row("APIRIK_MSG_HALSTEAD_EFFORT", 6, f(m.effort));
  row("APIRIK_MSG_HALSTEAD_ERRORS", 6, f(m.errors));
  row("APIRIK_MSG_HALSTEAD_TIME", 6, rik_time_text(m.effort, context->stroud));
  row("APIRIK_MSG_HALSTEAD_TIME_SUM", 7, rik_time_text(m.halsAgg.sumEffort, context->stroud));
  return rows;
}

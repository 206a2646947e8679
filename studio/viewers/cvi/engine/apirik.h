// The coverage-analysis engine as its users see it: contexts of loaded
// coverage descriptions (.fdc) and traces (.tio), the structure tree, the
// coverage kinds, the annotated source tokens, rates, hits and cross
// references. Widget free; failures go to the callbacks, never end the process.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

struct RikContext;
struct RikView;
struct RikTest;
struct RikNode;
struct RikFamily;
struct RikSelecter;
struct RikText;
struct RikCrossRef;

using NodeId = RikNode*;
using TestId = RikTest*;

// Message callback: level (0 information, 2 error), message key, arguments; answers true.
using RikMessageCallback = bool (*)(int level, const char* key, const QStringList& args);
// Fatal callback: told that the current operation was abandoned after an internal or fatal error.
using RikFatalCallback = void (*)();
// Text callback: the translation of a text key, or a null text to keep the built-in one.
using RikTextCallback = QString (*)(const char* key);

// Results of ApiRikLoadFile.
enum RikLoadResult {
  RIK_LOADED_FDC = 0, RIK_LOADED_TIO = 1, RIK_CANNOT_OPEN = 2, RIK_UNKNOWN_FILE = 3, RIK_FDC_TOO_OLD = 4,
  RIK_FDC_NO_SECTION = 5, RIK_TIO_REJECTED = 6, RIK_FAILED = 7
};

// Callbacks (process-wide) and contexts.
RikContext* ApiRikNewContext(bool flag = false);
void ApiRikFreeContext(RikContext* context);
void ApiRikSetMessageCallback(RikMessageCallback callback);
void ApiRikSetFatalCallback(RikFatalCallback callback);
void ApiRikSetTextCallback(RikTextCallback callback);

// Loading and building.
int ApiRikLoadFile(RikContext* context, const QByteArray& path);
// The same for bytes already read; `path` names them in messages.
int ApiRikLoadData(RikContext* context, const QByteArray& path, const QByteArray& data);
void ApiRikBuild(RikContext* context);
RikView* ApiRikNewView(RikContext* context);
// Takes a view out of its context's views and frees it; an unknown view is an internal error.
void ApiRikReleaseView(RikContext* context, RikView* view);
bool ApiRikGetMergeTests(RikContext* context);
void ApiRikSetMergeTests(RikContext* context, bool merge);

// Tests.
RikTest* ApiRikGetFirstTest(RikContext* context);
RikTest* ApiRikGetNextTest(RikTest* test);
QString ApiRikGetTestName(RikTest* test);
QString ApiRikGetTestDate(RikTest* test);
bool ApiRikSwitchTest(RikContext* context, RikView* view, RikTest* test);

// Nodes and families.
RikNode* ApiRikGetRootNode(RikContext* context);
RikNode* ApiRikGetNodeFirstChild(RikNode* node);
RikNode* ApiRikGetNodeNext(RikNode* node);
QString ApiRikGetNodeName(RikNode* node);
// The node's name; the file key and checksum of the description part that holds it
// (those its traces select it by) go to *key and *checksum, left as they were for the root.
QString ApiRikGetNodeNameAndKey(RikNode* node, uint32_t* key, uint32_t* checksum);
// The n-th (from 0) of the node's own branches whose expression is one identifier:
// its mark (0 TP, 1 TA, 2 TB, 3 TE) and identifier; false when there are fewer.
bool ApiRikGetNodeBranch(RikNode* node, unsigned n, int* mark, uint32_t* id);
int ApiRikGetNodeType(RikNode* node);
unsigned ApiRikGetNodeFirstLine(RikNode* node);
QString ApiRikGetNodeFileName(RikNode* node);
QString ApiRikGetNodeSourcePath(RikNode* node);
QString ApiRikGetNodeHtmlName(RikNode* node);
RikFamily* ApiRikGetFirstFamily(RikContext* context, RikNode* node);
RikFamily* ApiRikGetNextFamily(RikFamily* family);
RikSelecter* ApiRikGetFirstSelecter(RikFamily* family);
RikSelecter* ApiRikGetNextSelecter(RikSelecter* selecter);
QString ApiRikGetSelecterName(RikSelecter* selecter);
QChar ApiRikGetSelecterKey(RikSelecter* selecter);
bool ApiRikIsSelecterSelectable(RikSelecter* selecter);
bool ApiRikIsSelecterActive(RikView* view, RikSelecter* selecter);
bool ApiRikSwitchSelecter(RikContext* context, RikView* view, RikSelecter* selecter);

// Coverage of a node.
RikSelecter* ApiRikGetFirstCoverage(RikContext* context, RikView* view, RikNode* node);
RikSelecter* ApiRikGetNextCoverage(RikContext* context, RikSelecter* coverage, RikView* view, RikNode* node);
QString ApiRikGetCoverageName(RikSelecter* coverage);
void ApiRikGetCoverageCounts(RikSelecter* coverage, RikNode* node, uint32_t* covered, uint32_t* total);
double ApiRikGetCoverageRate(RikSelecter* coverage, RikNode* node);
QString ApiRikGetCoverageRateText(RikSelecter* coverage, RikNode* node);
int ApiRikGetCoverageState(RikSelecter* coverage, RikNode* node);
int ApiRikGetNodeStateInView(RikContext* context, RikView* view, RikNode* node);
int ApiRikGetNodeHowCovered(RikContext* context, RikView* view, RikNode* node);
RikSelecter* ApiRikGetRootCoverage(RikSelecter* coverage);
RikSelecter* ApiRikHasCoverage(RikContext* context, RikView* view, RikNode* node, RikSelecter* merged);
void ApiRikSetStroudNumber(RikContext* context, float number);
bool ApiRikHasCounts(RikContext* context, RikView* view, RikNode* node);

// Texts of the annotated source.
RikText* ApiRikGetFirstText(RikContext* context, RikView* view, RikNode* node);
RikText* ApiRikGetNextText(RikText* text);
QString ApiRikGetTextString(RikText* text);
int ApiRikGetTextKind(RikText* text);
QString ApiRikGetTextKey(RikText* text);
RikText* ApiRikGetTextAtLine(RikText* text, unsigned line);
RikText* ApiRikNextUncoveredLine(RikText* text, unsigned line, unsigned* outLine);
RikText* ApiRikPrevUncoveredLine(RikText* text, unsigned line, unsigned* outLine);
RikText* ApiRikGetAltText(RikContext* context, RikView* view, RikText* text);
RikText* ApiRikGetPopupText(RikContext* context, RikView* view, RikText* text);
RikNode* ApiRikGetJumpNode(RikText* text);
RikNode* ApiRikGetJumpTarget(RikText* text);
uint32_t ApiRikGetTextHits(RikContext* context, RikView* view, RikText* text);
RikCrossRef* ApiRikGetCrossRefs(RikContext* context, RikView* view, RikText* text);
RikCrossRef* ApiRikCrossRefNext(RikCrossRef* ref);
RikTest* ApiRikCrossRefTest(RikCrossRef* ref);
void ApiRikFreeCrossRefs(RikCrossRef* first);

// Base metrics of a node: (label key, value text) rows of the metric catalogue.
QList<QPair<QString, QString>> ApiRikGetNodeMetrics(RikContext* context, RikNode* node);

// Rate formulas, open to other tools: the rate of covered out of total (-1 when
// total is 0) and the rate text (" %5.1f%% (c/t)" or "none").
double rik_rate(uint32_t covered, uint32_t total);
QString rik_rate_text(uint32_t covered, uint32_t total);
// The text of a Halstead time: effort over the Stroud number, in hours and minutes.
QString rik_time_text(double effort, double stroud);
// The value of a prefix compound-condition expression for an input vector;
// false in *ok for a malformed expression. *used receives the characters used.
bool rik_calcul_vector(const QByteArray& expression, uint32_t vector, bool* ok, int* used = nullptr);

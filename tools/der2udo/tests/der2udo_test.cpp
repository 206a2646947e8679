// Tests of der2udo's library: the reader's tolerant passes over odd
// information files, the index tuples and the target definitions.
#include "description.h"
#include "scriptwriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DescriptionReaderTest : public ::testing::Test {
 protected:
  // Reads `text` as an information file.
  ModelDescription read(const QByteArray& text) {
    const QString path = dir.filePath("model.klv");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    ModelDescription model;
    EXPECT_EQ(DescriptionReader(path, &model).read(), 0);
    return model;
  }
  QTemporaryDir dir;
};

const QByteArray kTypes =
    "<DataTypeNum>3</DataTypeNum>\n"
    "<TypeName>double</TypeName><TypeId>0</TypeId>\n"
    "<TypeName>int8</TypeName><TypeId>2</TypeId>\n"
    "<TypeName>boolean</TypeName><TypeId>8</TypeId>\n";

TEST_F(DescriptionReaderTest, AFileThatCannotBeOpenedLeavesTheDescriptionEmpty) {
  ModelDescription model;
  EXPECT_EQ(DescriptionReader(dir.filePath("missing.klv"), &model).read(), -1);
  EXPECT_TRUE(model.name.isEmpty());
  EXPECT_FALSE(model.solver);
  EXPECT_FALSE(model.dataTypes);
  EXPECT_FALSE(model.variables);
}

TEST_F(DescriptionReaderTest, NamesAreKeptWithTheirBlanksAndLineEndsAreRemoved) {
  const ModelDescription m = read("x\r\n<SystemName> my\fmodel </SystemName>\r\n");
  EXPECT_EQ(m.name, QString(" mymodel "));
  EXPECT_TRUE(read("no name here\n").name.isEmpty());
}

TEST_F(DescriptionReaderTest, TheTypeTableTakesCountLinesWithDefaultsForLinesWithoutTags) {
  const ModelDescription m = read(
      "<DataTypeNum> 4 </DataTypeNum>\n"
      "<TypeName>uint16</TypeName><TypeId>5</TypeId>\n"
      "nothing\n"
      "<TypeName>  double</TypeName><TypeId>9</TypeId>\n"
      "<TypeId>7</TypeId>\n"
      "<TypeName>double</TypeName><TypeId>1</TypeId>\n");
  ASSERT_TRUE(m.dataTypes);
  ASSERT_EQ(m.dataTypes->size(), 4u);
  const int codes[] = {TYPE_UINT16, TYPE_OTHER, TYPE_OTHER, TYPE_OTHER};
  const int numbers[] = {5, 0, 9, 7};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*m.dataTypes)[i].typeCode, codes[i]) << i;
    EXPECT_EQ((*m.dataTypes)[i].typeNumber, numbers[i]) << i;
  }
  ASSERT_TRUE(read("nothing\n").dataTypes);
  EXPECT_TRUE(read("nothing\n").dataTypes->empty());
}

TEST_F(DescriptionReaderTest, TypeNamesMapToTheirCodes) {
  const char* names[] = {"double", "single",  "int8",    "uint8",  "int16", "uint16", "int32",
                         "uint32", "boolean", "integer", "pointer", "action", "Double", "int64"};
  const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 13};
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(typeCodeOf(names[i]), codes[i]) << names[i];
}

TEST_F(DescriptionReaderTest, SolverLinesOverrideEarlierOnesAndBadNumbersReadAsZero) {
  const ModelDescription m = read(
      "<SamplesTimes>2</SamplesTimes>\n<SamplesTimes>3</SamplesTimes>\n"
      "<ContinuousStates>4x</ContinuousStates>\n<FixedStepOptionTI>-1</FixedStepOptionTI>\n"
      "<FixedStepOptionSolverMode>SingleTasking</FixedStepOptionSolverMode>\n");
  ASSERT_TRUE(m.solver);
  EXPECT_EQ(m.solver->sampleTimes, 3);
  EXPECT_EQ(m.solver->continuousStates, 0);
  EXPECT_EQ(m.solver->tid01eq, -1);
  EXPECT_FALSE(m.solver->isMultiTasking());
  const ModelDescription indented =
      read("<FixedStepOptionSolverMode> SingleTasking</FixedStepOptionSolverMode>\n");
  EXPECT_TRUE(indented.solver->isMultiTasking());
  EXPECT_TRUE(read("").solver->isMultiTasking());
}

TEST_F(DescriptionReaderTest, BlocksGiveVariablesWithTheirOptionalEntriesInOrder) {
  const ModelDescription m = read(kTypes +
                                  "<In>\n<IdentifierInput>u</IdentifierInput>\n<Width>4</Width>\n"
                                  "<Storage>ImportedExternPointer</Storage>\n<Dimension>[1, 4]</Dimension>\n"
                                  "<DataType>2</DataType>\n<Complex>yes</Complex>\n</In>\n"
                                  "<Out>\n<IdentifierOutput>y</IdentifierOutput>\n<Storage>ImportedExtern</Storage>\n"
                                  "<Dimension>[3]</Dimension>\n<DataType>77</DataType>\n<Complex>no</Complex>\n</Out>\n"
                                  "<Out>\n<IdentifierOutput>late</IdentifierOutput>\n<DataType>8</DataType>\n"
                                  "<Width>5</Width>\n</Out>\n"
                                  "<Out>\n<IdentifierOutput>g</IdentifierOutput>\n<Storage>ExportedGlobal</Storage>\n"
                                  "</Out>\n");
  ASSERT_TRUE(m.variables);
  ASSERT_EQ(m.variables->size(), 4u);
  const ModelVariable& u = (*m.variables)[0];
  EXPECT_EQ(u.name, QString("u"));
  EXPECT_EQ(u.direction, 1);
  EXPECT_EQ(u.width, 4);
  EXPECT_EQ(u.storageClass, STORAGE_IMPORTED_EXTERN_POINTER);
  EXPECT_EQ(u.dimensions, QStringList({"1", "4"}));
  EXPECT_TRUE(u.isVector());
  EXPECT_EQ(u.typeCode, TYPE_INT8);
  EXPECT_TRUE(u.complex);
  const ModelVariable& y = (*m.variables)[1];
  EXPECT_EQ(y.direction, 0);
  EXPECT_EQ(y.storageClass, STORAGE_IMPORTED_EXTERN);
  EXPECT_EQ(y.dimensions, QStringList({"3"}));
  EXPECT_FALSE(y.isVector());
  EXPECT_EQ(y.typeCode, TYPE_OTHER);
  EXPECT_FALSE(y.complex);
  // The width after the data type comes too late and is not seen.
  const ModelVariable& late = (*m.variables)[2];
  EXPECT_EQ(late.typeCode, TYPE_BOOLEAN);
  EXPECT_EQ(late.width, 0);
  EXPECT_EQ((*m.variables)[3].storageClass, STORAGE_EXPORTED_GLOBAL);
}

TEST_F(DescriptionReaderTest, UnclosedAndReplacedBlocksAreLeftOut) {
  const ModelDescription m = read(
      "<In>\n<IdentifierInput>first</IdentifierInput>\n<IdentifierInput>lost</IdentifierInput>\n"
      "<Width>2</Width>\n</In>\n"
      "<In>\n<IdentifierInput>a</IdentifierInput>\n<Width>1</Width>\nother\n"
      "<IdentifierInput>b</IdentifierInput>\n<Width>3</Width>\n</In>\n"
      "<Out>\n<IdentifierOutput>open</IdentifierOutput>\n<Width>1</Width>\n");
  ASSERT_EQ(m.variables->size(), 2u);
  // The second identifier line was taken as the line after the first; a
  // later one replaces the pending variable.
  EXPECT_EQ((*m.variables)[0].name, QString("first"));
  EXPECT_EQ((*m.variables)[0].width, 0);
  EXPECT_EQ((*m.variables)[1].name, QString("b"));
  EXPECT_EQ((*m.variables)[1].width, 3);
}

TEST_F(DescriptionReaderTest, ExtraOutputsFollowAllInputsAndOutputs) {
  const ModelDescription m = read(kTypes +
                                  "<Eout>\n<IdentifierOutput>e</IdentifierOutput>\n<Width>2</Width>\n"
                                  "<DataType>8</DataType>\n</Eout>\n"
                                  "<Out>\n<IdentifierOutput>y</IdentifierOutput>\n</Out>\n"
                                  "<Eout>\nunclosed\n");
  ASSERT_EQ(m.variables->size(), 2u);
  EXPECT_EQ((*m.variables)[0].name, QString("y"));
  EXPECT_EQ((*m.variables)[1].name, QString("e"));
  EXPECT_EQ((*m.variables)[1].direction, 0);
  EXPECT_EQ((*m.variables)[1].width, 2);
  EXPECT_EQ((*m.variables)[1].typeCode, TYPE_BOOLEAN);
}

TEST_F(DescriptionReaderTest, LongLinesArriveInPiecesOfTheGeneratorsLineLength) {
  // A name line of 2047 bytes and more: its end arrives as a line of its own.
  const QByteArray name = "<SystemName>" + QByteArray(2100, 'n') + "</SystemName>\n";
  EXPECT_EQ(read(name).name, QString(2047 - 12, u'n'));
}

TEST(IndexTuples, TheFirstIndexRunsFastestAndTuplesBeyondTheWidthAreLeftOut) {
  const auto m = indexTuples({"2", "3"}, 6);
  ASSERT_EQ(m.size(), 6u);
  EXPECT_EQ(m.at(1), std::vector<int>({1, 0}));
  EXPECT_EQ(m.at(2), std::vector<int>({0, 1}));
  EXPECT_EQ(m.at(5), std::vector<int>({1, 2}));
  const auto v = indexTuples({"1", "3"}, 5);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v.at(2), std::vector<int>({0, 2}));
}

TEST(TargetDefines, TheTemplateDirectoryNamesTheTarget) {
  const struct {
    const char* dir;
    int kind;
  } table[] = {{"", 4},           {"GRT", 1},       {"x/GRTMALLOC", 2}, {"ERT_v5", 0}, {"TORNADO", 3},
               {"grt", 1},        {"grtmalloc", 2}, {"ert", 0},         {"tornado", 3}, {"templates", 4},
               {"ERT_grt", 0},    {"GRTmalloc", 1}};
  for (const auto& row : table) EXPECT_EQ(targetKindOf(row.dir), row.kind) << row.dir;
}

TEST(TargetDefines, DefinitionsFollowTheTargetAndTheSolver) {
  SolverOptions s;
  s.sampleTimes = 2;
  s.continuousStates = 1;
  s.tid01eq = 1;
  const QStringList tail = {"HAVESTDIO", "MODEL=m", "USE_RTMODEL", "NUMST=2", "TID01EQ=1", "NCSTATES=1", "MT=1",
                            "MULTITASKING=1"};
  EXPECT_EQ((TargetDefines{s, "m", TARGET_ERT}.defines()), QStringList({"ERT", "ONESTEPFCN=1", "TERMFCN=1"}) + tail);
  EXPECT_EQ((TargetDefines{s, "m", TARGET_GRT}.defines()), QStringList({"RT", "RT_STATIC"}) + tail);
  EXPECT_EQ((TargetDefines{s, "m", TARGET_GRT_MALLOC}.defines()), QStringList({"RT", "RT_MALLOC"}) + tail);
  EXPECT_EQ((TargetDefines{s, "m", TARGET_TORNADO}.defines()), QStringList({"VXWORKS"}) + tail);
  EXPECT_EQ((TargetDefines{s, "m", TARGET_NONE}.defines()), tail);
}

}  // namespace

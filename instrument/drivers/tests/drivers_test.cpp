// Library tests of the compiler drivers: paths and word lists, the argument
// reader and its options files, option matching, the sorting of GNU and
// Visual C++ command lines, the settings store and the settings script.
#include "instrument/drivers/args.h"
#include "instrument/drivers/families.h"
#include "instrument/drivers/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scratch directory, removed with what it holds.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/dvdrv-test-XXXXXX";
    m_dir = ::mkdtemp(pattern);
  }
  ~Scratch() { std::system(("rm -rf '" + m_dir + "'").c_str()); }
  std::string path(const std::string& name) const { return m_dir + "/" + name; }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  const std::string& dir() const { return m_dir; }

 private:
  std::string m_dir;
};

// Works in a directory for the life of the object (Visual C++ words cannot start with /).
class InDir {
 public:
  explicit InDir(const std::string& dir) : m_old(current_directory()) { EXPECT_EQ(::chdir(dir.c_str()), 0); }
  ~InDir() { EXPECT_EQ(::chdir(m_old.c_str()), 0); }

 private:
  std::string m_old;
};

// A driver run over a command line, settings read from a clean environment.
struct DriverRun {
  std::vector<std::string> words;
  std::vector<char*> argv;
  Driver d;
  int status = 0;
  std::string out;

  DriverRun(const DriverFamily& family, std::vector<std::string> args) : words(std::move(args)) {
    words.insert(words.begin(), "dravocc");
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    d.family = &family;
    d.argc = int(words.size());
    d.argv = argv.data();
    read_driver_settings(d);
    testing::internal::CaptureStdout();
    status = analyse_arguments(d);
    out = testing::internal::GetCapturedStdout();
  }
};

TEST(DriverPaths, MakePathReplacesTheExtensionOfTheFileNameOnly) {
  struct Case {
    const char* name;
    const char* ext;
    const char* dir;
    const char* want;
  } cases[] = {
      {"dravocc1", ".exe", "/opt/bin", "/opt/bin/dravocc1.exe"},
      {"foo.c", ".i", "", "foo.i"},
      {"_dvc0042", "._op", "/tmp", "/tmp/_dvc0042._op"},
      {"TP", ".obj", ".", "./TP.obj"},
      {"ana", nullptr, "/port", "/port/ana"},
      {"sub.d/foo", ".obj", "", "sub.d/foo.obj"},
      {"obj/a.o", ".d", "", "obj/a.d"},
      {"a.b.c", ".o", "dir/", "dir/a.b.o"},
  };
  for (const Case& c : cases) EXPECT_EQ(make_path(c.name, c.ext, c.dir), c.want) << c.name;
}

TEST(DriverPaths, WordListsGlueOrStartWords) {
  strlist list;
  strlist_add_word(list, "-Fo", "");
  strlist_add_word(list, "obj/a.obj", "");
  strlist_add_word(list, "-COMMENT", " ");
  strlist_add_word(list, "text", "=");
  EXPECT_EQ(list, (strlist{"-Foobj/a.obj", "-COMMENT=text"}));
  std::string commas = "a,b,,c";
  escape_commas(commas);
  EXPECT_EQ(commas, "a\\,b\\,\\,c");
}

TEST(DriverPaths, VisualOutputNamesFollowTheOutputOption) {
  EXPECT_EQ(object_file_name("build/", "src/foo.c", ".obj"), "build/foo.obj");
  EXPECT_EQ(object_file_name("foo2.o", "foo.c", ".obj"), "foo2.obj");
  EXPECT_EQ(object_file_name("", "src/foo.c", ".obj"), "foo.obj");
  EXPECT_EQ(object_file_name("", "app.c", ".exe"), "app.exe");
  EXPECT_EQ(browse_file_option("-FRbrowse/", "src/foo.c"), "-FRbrowse/foo.sbr");
  EXPECT_EQ(browse_file_option("-FRone.sbr", "src/foo.c"), "-FRone.sbr");
}

TEST(DriverRegistry, ValuesAreStoredPerKeyAndReadBack) {
  Scratch s;
  ::setenv("XDG_CONFIG_HOME", s.dir().c_str(), 1);
  std::string value;
  EXPECT_EQ(registry_read_value(kRuntimeKey, kRuntimeValue, &value), 1);
  EXPECT_EQ(registry_write_string(kRuntimeKey, kRuntimeValue, "/MDd"), 0);
  EXPECT_EQ(registry_write_string("OTHER\\KEY", kRuntimeValue, "x=y"), 0);
  EXPECT_EQ(registry_write_string(kRuntimeKey, kRuntimeValue, "/MT"), 0);
  ASSERT_EQ(registry_read_value(kRuntimeKey, kRuntimeValue, &value), 0);
  EXPECT_EQ(value, "/MT");
  ASSERT_EQ(registry_read_value("OTHER\\KEY", kRuntimeValue, &value), 0);
  EXPECT_EQ(value, "x=y");
  EXPECT_EQ(registry_read_value(kRuntimeKey, "NONE", &value), 2);
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST(DriverOptionsFiles, WordsFollowTheFileSyntax) {
  Scratch s;
  std::string f = s.write("opts", "-DX=\"a b\" -c\n  \"two words\"\tthird\r\n\nkeep\\\\slash con\\\ntinued\n");
  strlist words;
  ASSERT_TRUE(read_options_words(f, &words));
  EXPECT_EQ(words, (strlist{"-DX=a b", "-c", "two words", "third", "keep\\\\slash", "continued"}));
  EXPECT_FALSE(read_options_words(s.path("missing"), &words));
}

TEST(DriverOptionsFiles, NestedFilesKeepTheWordsNotYetRead) {
  Scratch s;
  std::string inner = s.write("inner", "-TRACE -XI");
  std::string outer = s.write("outer", "-XA @" + inner + " -XB -XC");
  DriverRun r(kGnuFamily, {"@" + outer, "-XD", "--", "gcc", "-c", "x.c"});
  ASSERT_EQ(r.status, ST_OK);
  EXPECT_EQ(r.d.options.instr_options, (strlist{"-XA", "-TRACE", "-XI", "-XB", "-XC", "-XD"}));
  EXPECT_TRUE(r.d.options.trace);
  EXPECT_EQ(r.d.native.program, "gcc");
  EXPECT_EQ(r.d.native.program_index, 4);
}

TEST(DriverOptionsFiles, FailuresHaveTheirStatus) {
  EXPECT_EQ(DriverRun(kGnuFamily, {"@"}).status, ST_ARGUMENT_MISSING);
  DriverRun missing(kGnuFamily, {"@/nonexistent/opts", "--", "gcc"});
  EXPECT_EQ(missing.status, ST_OPEN);
  EXPECT_EQ(missing.d.run.message_arg, "/nonexistent/opts");
  EXPECT_EQ(DriverRun(kGnuFamily, {"-TRACE", "--"}).status, ST_NO_NATIVE);
  EXPECT_EQ(DriverRun(kGnuFamily, {"--", "gcc", "--", "x"}).status, ST_SEPARATOR_TWICE);
}

TEST(DriverOptions, AbbreviationsSelectOrSuggest) {
  struct Case {
    const char* word;
    const char* passed;  // what the instrumentor receives, "" for nothing
    const char* printed;
  } cases[] = {
      {"-pr", "-pr", ""},
      {"-PROC=RET", "-PROC=RET", ""},
      {"-PROCX", "-PROCX", ""},
      {"-T", "-T", ""},
      {"-TA=p", "-TA=p", ""},
      {"-TRACE=1", "-TRACE=1", ""},
      {"-XYZ", "-XYZ", ""},
      {"-NO", "", ""},
      {"-N", "",
       "Kolvane dravocc - WARNING: Ambiguous option \"-N\", do you mean -NOCOMMENT ?\n"
       "                          or do you mean -NOSTOP ?\n"},
      {"-C", "",
       "Kolvane dravocc - WARNING: Ambiguous option \"-C\", do you mean -COMPACT ?\n"
       "                          or do you mean -COUNT ?\n"
       "                          or do you mean -COMMENT ?\n"
       "                          or do you mean -CALL ?\n"
       "                          or do you mean -COND ?\n"},
      {"=x", "", "Kolvane dravocc - WARNING: Unknown option \"=x\" ignored\n"},
      {"-I", "",
       "Kolvane dravocc - WARNING: Please set a parameter to -ignore=<comma-separated-file-list-without-path> "
       "option\n"},
  };
  for (const Case& c : cases) {
    DriverRun r(kGnuFamily, {c.word, "--", "gcc"});
    EXPECT_EQ(r.status, ST_OK) << c.word;
    EXPECT_EQ(r.out, c.printed) << c.word;
    strlist passed;
    if (*c.passed) passed.push_back(c.passed);
    EXPECT_EQ(r.d.options.instr_options, passed) << c.word;
  }
  DriverRun flags(kGnuFamily, {"-T", "-TA=process", "-NO", "-#", "--", "gcc"});
  EXPECT_TRUE(flags.d.options.trace && flags.d.options.perfpro && flags.d.options.process_clock);
  EXPECT_TRUE(flags.d.options.no_comment && flags.d.options.dry_run && flags.d.options.verbose);
  DriverRun trace_valued(kGnuFamily, {"-TRACE=1", "--", "gcc"});
  EXPECT_FALSE(trace_valued.d.options.trace);
}

TEST(DriverOptions, IgnoreListAndSettings) {
  DriverRun r(kGnuFamily, {"-IGNORE=a.c,src/b.c,,c.c", "--CFLAGS=-O2", "--debug", "--cppflags.=-DX",
                     "--X;system(1)=2", "--ENV{'P'}=x", "--", "gcc"});
  EXPECT_EQ(r.d.options.ignored, (strlist{"a.c", "b.c", "c.c"}));
  EXPECT_EQ(r.d.options.settings, (strlist{"CFLAGS=-O2", "debug", "cppflags.=-DX"}));
  EXPECT_EQ(r.out,
            "Kolvane dravocc - WARNING: Path ignored in -ignore=<file-list> option\n"
            "Kolvane dravocc - WARNING: Setting \"--X;system(1)=2\" ignored: its name is not a plain name\n"
            "Kolvane dravocc - WARNING: Setting \"--ENV{'P'}=x\" ignored: its name is not a plain name\n");
  EXPECT_TRUE(is_ignored_source(r.d, "dir/A.C"));
  EXPECT_FALSE(is_ignored_source(r.d, "d.c"));
}

TEST(DriverOptions, VisualWordsAreRepairedAndSlashesBecomeDashes) {
  Scratch s;
  InDir in(s.dir());
  s.write("foo.c", "int x;\n");
  std::string src = "foo.c";
  DriverRun r(kVisual6Family, {"/TRACE", "--", "cl", "/c", "-I\"C:\\dir\\\" " + src + " -DX"});
  ASSERT_EQ(r.status, ST_OK);
  EXPECT_TRUE(r.d.options.trace);
  EXPECT_TRUE(r.d.native.compile_only_run);
  EXPECT_EQ(r.d.native.sources, (strlist{src}));
  EXPECT_EQ(r.d.native.common, (strlist{"-I\"C:\\dir\\", "-DX"}));
  // The GNU driver takes words as they stand.
  DriverRun g(kGnuFamily, {"--", "gcc", "/c", src});
  EXPECT_FALSE(g.d.native.compile_only_run);
  EXPECT_EQ(g.d.native.common, (strlist{"/c"}));
}

TEST(GnuCommandLine, WordsAreSortedForTheSteps) {
  Scratch s;
  std::string a = s.write("a.c", "int a;\n"), b = s.write("b.cpp", "int b;\n"), x = s.write("x.s", "\n");
  std::string more = s.write("more.rsp", a + " -DFROM_FILE");
  DriverRun r(kGnuFamily, {"--", "gcc", "-c", "-S", "-I-", "-include", "cfg.h", "-C", "-pedantic", "-MD", "-MF", "dep.d",
                     "-MTobj", "-l", "m", "-lz", "-Wl,--start-group", "-ox.o", "/src/none.c", "-DX", "@" + more, b, x,
                     "-o", "out.o"});
  ASSERT_EQ(r.status, ST_OK);
  const NativeCommand& n = r.d.native;
  EXPECT_EQ(n.compile_mode, "-S");
  EXPECT_EQ(n.mode_extension, ".s");
  EXPECT_TRUE(n.i_dash && n.line_fixing && n.dependencies && n.dependency_file && n.dependency_target);
  EXPECT_EQ(n.common, (strlist{"-I-", "-pedantic", "-ox.o", "/src/none.c", "-DX", "-DFROM_FILE"}));
  EXPECT_EQ(n.preprocess_only, (strlist{"-include", "cfg.h", "-MD", "-MF", "dep.d", "-MTobj"}));
  EXPECT_EQ(n.compile_only, (strlist{"-C", "-l", "m", "-lz", "-Wl,--start-group"}));
  EXPECT_EQ(n.sources, (strlist{a, b, x}));
  EXPECT_TRUE(n.asm_met && n.instr_met);
  EXPECT_EQ(n.output_name, "out.o");
  EXPECT_EQ(n.output_count, 1);

  DriverRun mode(kGnuFamily, {"--", "gcc", "-S", "-c", a});
  EXPECT_EQ(mode.d.native.compile_mode, "-S");
  EXPECT_EQ(DriverRun(kGnuFamily, {"--", "gcc", "-c", a, "-o"}).status, ST_OUTPUT_ALONE);
  EXPECT_EQ(DriverRun(kGnuFamily, {"--", "gcc", "-c", a, "-o", "x.o", "-o", "y.o"}).d.native.output_count, 2);
  EXPECT_TRUE(DriverRun(kGnuFamily, {"--", "gcc", "-E", a}).d.native.pass_through);
  EXPECT_TRUE(DriverRun(kGnuFamily, {"--", "gcc", "-MM", a}).d.native.pass_through);
}

TEST(GnuCommandLine, KeptBackAndIgnoredSourcesAreCompiledAsTheyAre) {
  Scratch s;
  std::string a = s.write("a.c", "int a;\n"), tp = s.write("TPmain.c", "int t;\n");
  ::setenv("DVL_NO_INSTR_TP_FILE", "", 1);
  DriverRun r(kGnuFamily, {"-IGNORE=a.c", "--", "gcc", "-c", a, tp});
  ::unsetenv("DVL_NO_INSTR_TP_FILE");
  EXPECT_TRUE(r.d.native.sources.empty());
  EXPECT_EQ(r.d.native.native_sources, (strlist{a, tp}));
  EXPECT_TRUE(r.d.native.tp_kept_back && r.d.native.ignored_met);
  EXPECT_EQ(r.out, "Kolvane dravocc ctornado - INFO: " + a + " not instrumented because of -ignore option\n\n");
}

TEST(VisualCommandLine, WordsAreSortedForTheSteps) {
  Scratch s;
  InDir in(s.dir());
  s.write("foo.c", "int a;\n");
  s.write("bar.obj", "");
  s.write("kept.pch", "data");
  std::string foo = "foo.c", bar = "bar.obj", pch = "app.pch";
  DriverRun r(kVisual7Family, {"--", "cl", "-c", "-Fobuild/", "/MDd", "-Yc", "-FI", "pre.h", "-Fp" + pch,
                         "-Fpkept.pch", "-FRbr/", "-D", "X", "-I", "inc", "-TP", bar, foo, "-C"});
  ASSERT_EQ(r.status, ST_OK);
  const NativeCommand& n = r.d.native;
  EXPECT_EQ(n.output_name, "build/");
  EXPECT_EQ(n.output_option, "");
  EXPECT_EQ(n.runtime_option, "/MDd");
  EXPECT_EQ(n.browse_option, "-FRbr/");
  EXPECT_EQ(n.first_file, bar);
  EXPECT_EQ(n.common, (strlist{"-MDd", "-DX", "-Iinc", "-TP", bar}));
  EXPECT_EQ(n.preprocess_only, (strlist{"-Yc", "-FIpre.h"}));
  EXPECT_EQ(n.compile_only, (strlist{"-C"}));
  EXPECT_EQ(n.sources, (strlist{foo}));
  EXPECT_TRUE(r.d.settings.force_cpp && !r.d.settings.force_c);
  EXPECT_TRUE(is_regular_file(pch));
  std::ifstream kept("kept.pch");
  std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "data");

  EXPECT_EQ(DriverRun(kVisual6Family, {"--", "cl", "-c", foo, "-Fo"}).status, ST_OUTPUT_ALONE);
  EXPECT_EQ(DriverRun(kVisual6Family, {"--", "cl", "-OUT:"}).status, ST_OUTPUT_ALONE);
  EXPECT_EQ(DriverRun(kVisual6Family, {"--", "cl", "-c", foo, "-Fefoo.exe", "-Fobar.obj"}).d.native.output_count, 2);
  EXPECT_TRUE(DriverRun(kVisual6Family, {"--", "cl", "-lib", foo}).d.native.pass_through);
  DriverRun nothere(kVisual6Family, {"--", "cl", "-c", "nothere.c"});
  EXPECT_TRUE(nothere.d.native.sources.empty());
  EXPECT_EQ(nothere.d.native.common, (strlist{"nothere.c"}));
}

// Runs perl on a script that loads `file` and prints the named variables, one a line.
std::string perl_read_back(const std::string& file, const std::string& names, const Scratch& s) {
  std::string reader = s.write("reader.pl",
                               "use strict; use warnings; our $V; my $f = shift; my $r = do $f;\n"
                               "die \"load: $@$!\" unless $r;\n"
                               "no strict 'refs';\n"
                               "for my $n (split /,/, shift) { my $v = ${\"main::$n\"};\n"
                               "  print $n, '=', (defined $v ? unpack('H*', $v) : 'undef'), \"\\n\"; }\n");
  std::string command = "perl " + reader + " " + file + " " + names + " 2>&1";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

std::string hex(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(SettingsScript, HostileSettingsAreReadBackUnchangedByPerl) {
  Scratch s;
  std::string mark = s.path("pwned");
  std::vector<std::pair<std::string, std::string>> values = {
      {"CFLAGS", "-DX=\"q\" $HOME @ARGV ${\\ `touch " + mark + "`}"},
      {"PLAIN", "';system('touch " + mark + "');'"},
      {"BACK", "ends with a backslash\\"},
      {"QUOTES", "\\'\\\\'"},
      {"LINES", "one\ntwo"},
  };
  std::vector<std::string> args;
  std::string names;
  for (auto& [name, value] : values) {
    args.push_back("--" + name + "=" + value);
    names += (names.empty() ? "" : ",") + name;
  }
  args.push_back("--FLAG");
  names += ",FLAG,SETTINGS_OVERLOAD,NAME";
  args.insert(args.end(), {"--", "gcc", "-o", "it's.exe"});
  ::setenv("DVL_OVER_SET", "over \"set\" \\ $x", 1);
  DriverRun r(kGnuFamily, args);
  ::unsetenv("DVL_OVER_SET");
  ASSERT_EQ(r.status, ST_OK);
  std::string file = s.write("env_dravocc.pl", settings_script(r.d, true));
  std::string want;
  for (auto& [name, value] : values) want += name + "=" + hex(value) + "\n";
  want += "FLAG=" + hex("1") + "\nSETTINGS_OVERLOAD=" + hex("over \"set\" \\ $x") + "\nNAME=" + hex("it's") + "\n";
  EXPECT_EQ(perl_read_back(file, names, s), want);
  EXPECT_FALSE(is_regular_file(mark));
}

TEST(SettingsScript, LinesFollowTheRunsOptions) {
  ::setenv("DVL_EXT_OBJ", ".obj", 1);
  DriverRun r(kVisual6Family, {"-COUNT", "-VERBOSE", "-PERFPRO=process", "--cppflags=-DX", "--trace_level=3", "--debug", "--",
                         "cl", "-MDd", "-Feapp.exe"});
  ::unsetenv("DVL_EXT_OBJ");
  ASSERT_EQ(r.status, ST_OK);
  r.d.options.coverage = true;
  testing::internal::CaptureStdout();
  std::string script = settings_script(r.d, true);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(script,
            "# Test configuration:\n"
            "if ( -f \"$ENV{'DVLTGT'}/tpcpp.ini\" )\n{\n  $INIFILE=\"tpcpp.ini\";\n}\nelse\n{\n  $INIFILE=\"tp.ini\";\n}\n"
            "$OBJEXT='obj';\n"
            "# Node settings:\n"
            "$NAME='app';\n"
            "# dravocc options:\n"
            "$DVCMODE=1;\n$DVC_INFORMATION=2;\n$DVKMODE=0;\n$DVPMODE=0;\n$DVQMODE=1;\n$DVL_CLOCK_KIND=1;\n$DVTMODE=0;\n"
            "$MIME_NAME='UTF-8';\n"
            "$ENV{'DRAVOSTUDIO_VERBOSE'}=on;\n"
            "# Settings:\n$CPPFLAGS='-DX';\n$TRACE_LEVEL='3';\n$DEBUG=1;\n"
            "# Other flags:\n$CPPFLAGS .= ' /MDd';\n"
            "1;\n");
  DriverRun root(kGnuFamily, {"-FORCE_TDP_CC"});
  ::setenv("DVL_FORCE_C_TDP", "on", 1);
  read_driver_settings(root.d);
  ::unsetenv("DVL_FORCE_C_TDP");
  std::string forced = settings_script(root.d, false);
  EXPECT_NE(forced.find("$INIFILE=\"tp.ini\";\n$OBJEXT='o';\n# Node settings:\n$NAME='.root.';\n"), std::string::npos);
  EXPECT_EQ(forced.find("# Other flags:"), std::string::npos);
}

}  // namespace

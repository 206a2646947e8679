#!/usr/bin/perl
# dravocc_gnu's statuses and messages, one row a situation: each row runs in a
# fresh folder and checks the exit status, the whole standard output (the
# run's temporary folder written _dvc.RUN) and that no temporary file is left.
# Usage: gnu_statuses.pl WORK-DIR (with the test environment: DV_STAGE ...).
use strict;
use warnings;
use File::Path qw(make_path remove_tree);
use File::Copy qw(copy);
use Cwd qw(abs_path);

my $work = shift or die "usage: gnu_statuses.pl WORK-DIR\n";
remove_tree($work);
make_path($work);
$work = abs_path($work);
my $stage = $ENV{DV_STAGE} or die "DV_STAGE is not set\n";
my $port = "$stage/targets/linux-gcc";
my $driver = "$stage/bin/dravocc_gnu";

sub spew { my ($f, $t) = @_; open my $h, '>', $f or die "$f: $!"; print $h $t; close $h; }
sub slurp { my ($f) = @_; open my $h, '<', $f or return ''; local $/; my $t = <$h>; close $h; $t }

# Sources every row can use.
my %sources = (
  'a.c'   => "#include <stdio.h>\nint main(void) { puts(\"a\"); return 0; }\n",
  'a2.c'  => "int a2(int x) { return x + 1; }\n",
  'bad.c' => "#error this source does not preprocess\n",
  'b.cpp' => "int b() { return 1; }\n",
);

# Fixtures: tool folders and ports that lack or break one piece.
sub copy_port {
  my ($to, $script) = @_;
  system('cp', '-r', $port, $to) == 0 or die "copy port";
  spew("$to/TDPBatchCC.pl", $script) if defined $script;
}
make_path("$work/fakebin", "$work/failbin", "$work/nohelp/lib/locale");
for my $bin ("$work/fakebin", "$work/failbin") {
  symlink("$stage/bin/Kolvaneperl", "$bin/Kolvaneperl") or die;
}
symlink("$stage/bin/dravocc1", "$work/fakebin/dravocc1") or die;
spew("$work/failbin/dravocc1", "#!/bin/sh\necho 'dravocc1 fails' >&2\nexit 3\n");
chmod 0755, "$work/failbin/dravocc1";
copy_port("$work/noana");
remove_tree("$work/noana/ana");
copy_port("$work/failscript", "exit 1;\n");
copy_port("$work/noobject", "exit 0;\n");

my $E = 'Kolvane dravocc ctornado - ERROR:';
my $FOLLOW = "Kolvane dravocc - The following command-line caused an error\n";
my @rows = (
  ['no separator', {}, ['-BLOCK'], 2, "$E Command separator string (--) not found\n"],
  ['two separators', {}, ['--', 'gcc', '--', 'x'], 3, "$E Command separator string (--) found more than once\n"],
  ['output option alone', {}, ['--', 'gcc', '-c', 'a.c', '-o'], 4, "$E Compiler option for naming out file is used alone\n"],
  ['two outputs', {}, ['--', 'gcc', '-c', 'a.c', '-o', 'x.o', '-o', 'y.o'], 5,
   "$E Compiler option for naming out file is used more than once\n"],
  ['nothing after the separator', {}, ['-TRACE', '--'], 6, "$E No arguments after command separator string (--)\n"],
  ['preprocessing fails', {}, ['--', 'gcc', '-c', 'bad.c'], 9,
   "${FOLLOW}gcc bad.c -E\n$E Error during C preprocessing\n", ['bad.o']],
  ['line fixer missing', { DRAVOBIN => "$work/fakebin" }, ['--', 'gcc', '-c', '-pedantic', 'a.c'], 10,
   "No such file or directory\n${FOLLOW}\@WORK\@/fakebin/linemend ./_dvc.RUN/_dvc0052.i ./_dvc.RUN/_dvc0051.i\n"
   . "$E Error during preprocessed C filtering\n", ['a.o']],
  ['instrumentor fails', { DRAVOBIN => "$work/failbin" }, ['--', 'gcc', '-c', 'a.c'], 11,
   "${FOLLOW}\@WORK\@/failbin/dravocc1 \@./_dvc.RUN/_dvc0053._op\n$E Error during code instrumentation\n", ['a.o']],
  ['link fails', {}, ['--', 'gcc', '-o', 'prog', 'a.c', '-lnonexistent'], 12,
   "${FOLLOW}gcc -o prog ./_dvc.RUN/_dvc0052.c -lnonexistent ./TP.o\n$E Error during compilation\n", ['prog']],
  ['at sign alone', {}, ['@'], 14, "$E Argument missing for option\n"],
  ['one output for two objects', {}, ['--', 'gcc', '-c', 'a.c', 'a2.c', '-o', 'x.o'], 15,
   "$E Don't know how to deal with the command x.o\n", ['x.o']],
  ['options file missing', {}, ['@nofile', '--', 'gcc', '-c', 'a.c'], 16, "$E Can't open file nofile\n"],
  ['runtime object missing', { DVLTGT => "$work/noobject" }, ['--', 'gcc', '-o', 'prog', 'a.c'], 16,
   "$E Can't open file ./TP.o\n", ['prog']],
  ['temporary folder impossible', { DVL_TMP_DIR => '/nonexistent' }, ['--', 'gcc', '-c', 'a.c'], 17,
   "$E Can't create file /nonexistent\n"],
  ['compact and count', {}, ['-COMPACT', '-COUNT', '--', 'gcc', '-c', 'a.c'], 18,
   "$E Incompatible options: -COMPACT, -COUNT\n"],
  ['port without C', { DVLTGT => "$work/noana" }, ['--', 'gcc', '-c', 'a.c'], 19,
   "$E This target package does not support C language, can't find \@WORK\@/noana/ana/dvct.def\n"],
  ['port without C++', { DVLTGT => "$work/noana" }, ['--', 'gcc', '-c', 'b.cpp'], 20,
   "$E This target package does not support C++ language, can't find \@WORK\@/noana/ana/dvl.hpp\n"],
  ['C++ source with coverage', {}, ['-BLOCK', '--', 'gcc', '-c', 'b.cpp'], 11,
   "${FOLLOW}\@STAGE\@/bin/dravoccp \@./_dvc.RUN/_dvc0054._op\n$E Error during code instrumentation\n", ['b.o']],
  ['library build fails', { DVLTGT => "$work/failscript" }, ['--', 'gcc', '-o', 'prog', 'a.c'], 27,
   "${FOLLOW}\@STAGE\@/bin/Kolvaneperl -I\@STAGE\@/lib/perl \@WORK\@/failscript/TDPBatchCC.pl ./_dvc.RUN/env_dravocc.pl\n"
   . "$E Error during Divize Dizizivazo Dazi library compilation\n", ['prog', 'TP.o']],
  ['help text missing', { KOLVANEDIR => "$work/nohelp", DRAVOBIN => "$stage/bin" }, ['--'], 28,
   "Kolvane dravocc ctornado - HELP\n$E Error while loading help for dravocc, can not find \@WORK\@/nohelp/lib/locale/DravoccHelp.txt\n"],
  ['driver outside a cmd folder', { DVLTGT => undef }, ['-VERSION'], 29,
   "$E Unusual installation\n  dravocc is not in a cmd directory,\n  please set DVLTGT variable\n"],
  ['driver not found', { DVLTGT => undef, ARGV0 => 'nothere-dravocc' }, ['-VERSION'], 30,
   "$E Cannot retrieve DVLTGT automatically,\n  please set DVLTGT variable\n"],
  ['kept file cannot be written', { MKDIR => 'a.i' }, ['-KEEP', '--', 'gcc', '-c', 'a.c'], 100,
   "$E Is a directory a.i\n"],
  ['-NOSTOP after a failed instrumentation', { DRAVOBIN => "$work/failbin" }, ['-NOSTOP', '--', 'gcc', '-c', 'a.c'], 0,
   "${FOLLOW}\@WORK\@/failbin/dravocc1 \@./_dvc.RUN/_dvc0053._op\n$E Error during code instrumentation\n"
   . "Kolvane dravocc ctornado - INFO: Launching standard compilation\n"
   . "Kolvane dravocc ctornado - WARNING: Compiled without instrumentation after the error above (-NOSTOP)\n",
   [], ['a.o'], "# a.c has not been instrumented\n"],
  ['-NOSTOP after a failed preprocessing', {}, ['-NOSTOP', '--', 'gcc', '-c', 'bad.c'], 1,
   "${FOLLOW}gcc bad.c -E\n$E Error during C preprocessing\n"
   . "Kolvane dravocc ctornado - INFO: Launching standard compilation\n$FOLLOW" . "gcc -c bad.c\n"
   . "Kolvane dravocc ctornado - ERROR: Standard Compilation of bad.c produces errors; Check your compilation command line\n",
   ['bad.o'], [], "# bad.c has not been preprocessed\n"],
  ['-NOSTOP after a failed library build', { DVLTGT => "$work/failscript" }, ['-NOSTOP', '--', 'gcc', 'a.c', '-o', 'prog'], 0,
   undef, [], ['prog'], "# The Divize Dizizivazo Dazi Library has not been compiled\n"],
  ['preprocessing only runs unchanged', {}, ['--', 'gcc', '-E', 'a2.c', '-o', 'a2.i'], 0, '', [], ['a2.i']],
  ['dependencies only run unchanged', {}, ['--', 'gcc', '-MM', 'a2.c'], 0, "a2.o: a2.c\n"],
);

my $failures = 0;
my $n = 0;
for my $row (@rows) {
  my ($name, $env, $args, $want_status, $want_out, $absent, $present, $log) = @$row;
  my $dir = sprintf("%s/row%02d", $work, ++$n);
  make_path($dir);
  spew("$dir/$_", $sources{$_}) for keys %sources;
  make_path("$dir/$env->{MKDIR}") if $env->{MKDIR};
  local %ENV = %ENV;
  $ENV{DVLTGT} = $port;
  for my $k (keys %$env) {
    next if $k eq 'MKDIR' || $k eq 'ARGV0';
    if (defined $env->{$k}) { $ENV{$k} = $env->{$k} } else { delete $ENV{$k} }
  }
  my $pid = fork // die "fork: $!";
  if ($pid == 0) {
    chdir $dir or die;
    open STDOUT, '>', "$dir/.stdout" or die;
    open STDERR, '>', "$dir/.stderr" or die;
    my $argv0 = $env->{ARGV0} // $driver;
    exec { $driver } $argv0, @$args or exit 127;
  }
  waitpid($pid, 0);
  my $status = $? >> 8;
  my $out = slurp("$dir/.stdout");
  $out =~ s/_dvc\.\w{6}/_dvc.RUN/g;
  $out =~ s/\Q$stage\E/\@STAGE\@/g;
  $out =~ s/\Q$work\E/\@WORK\@/g;
  my @why;
  push @why, "status $status, expected $want_status" if $status != $want_status;
  push @why, "standard output:\n$out--- expected:\n$want_out---" if defined $want_out && $out ne $want_out;
  opendir my $dh, $dir or die;
  my @left = grep { /^_dvc|\._op$|^env_dravocc\.pl$/ } readdir $dh;
  push @why, "temporary files left: @left" if @left;
  push @why, "should not exist: $_" for grep { -e "$dir/$_" } @{ $absent // [] };
  push @why, "missing: $_" for grep { !-e "$dir/$_" } @{ $present // [] };
  if (defined $log) {
    my $text = slurp("$dir/dravocc.log");
    my $cmd = join(' ', $driver, @$args);
    my $want = ('#' x 80) . "\n$log" . "# Time: \\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n"
      . "# Current Working Directory:\n  cd \Q$dir\E\n# Command-line:\n  \Q$cmd\E\n";
    push @why, "dravocc.log:\n$text" unless $text =~ /\A$want\z/;
  }
  if (@why) {
    $failures++;
    print "FAILED: $name\n", map({ "  $_\n" } @why), "  stderr: ", slurp("$dir/.stderr"), "\n";
  } else {
    print "ok: $name\n";
  }
}
exit($failures ? 1 : 0);

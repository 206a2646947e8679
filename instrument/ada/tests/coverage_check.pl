#!/usr/bin/perl
# Checks Ada code coverage end to end on one program (a folder of Ada files
# whose main procedure is named like the folder): dravoada instruments every
# body with the default mask, with -PROC=RET -BLOCK=LOGICAL and with -CALL
# -COND=MODIFIED, in the INLINE, COUNT and FLOW modes; gnat builds each, plain, instrumented with
# the port's DVW.COVERAGE (or DRAVOCOV with --ada83) and with gcov's
# -fprofile-arcs -ftest-coverage; every argument list of MAIN.args must give
# the same output and exit status with and without probes; dravocov must read
# the descriptions and the trace without a message; the trace must name each
# description by its checksum; and the procedures entered and the statement
# blocks reached must agree with gcov (counts too in COUNT and FLOW modes),
# and a call is reached when gcov ran its line.
# MAIN.warnings lists the texts of the warnings its units are expected to give.
# A line holding "-- loop: 0=N 1=N 2+=N" gives the expected counts of the
# logical blocks of the loop that starts on it; "-- atc: Never", "Occur" or
# "Immediatly" the one transfer branch that the asynchronous select starting
# on it reaches (with -BLOCK=ATC, which replaces -BLOCK=LOGICAL outside Ada 83).
#
#   coverage_check.pl [--ada83] PROGRAM-DIR WORK-DIR
use strict;
use warnings;
use File::Basename qw(basename);
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);
use JSON::PP;

my $ada83 = @ARGV && $ARGV[0] eq '--ada83' ? shift @ARGV : '';
my ($program, $work) = @ARGV;
die "usage: coverage_check.pl [--ada83] PROGRAM-DIR WORK-DIR\n" unless defined $work;
my $port = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
my $runtime = "$port/lib/ada";
$ENV{DVLTGT} = $port;
delete $ENV{DRAVOCOV_ADA};
delete $ENV{DRAVOCOV_ADALINK};
for my $tool ('gnatmake', 'gcov', 'gnatchop') {
  if (system("which $tool >/dev/null 2>&1") != 0) { print "$tool not available\n"; exit 77; }
}
remove_tree($work);
make_path($work);
my $name = basename($program);
my @sources = sort map { basename($_) } glob("$program/*.ad[bs]");
my $lang = $ada83 ? '-gnat83' : '-gnat95';
my @failures;

sub fail { print "FAILED: $name: $_[0]\n"; exit 1; }

sub run_or_fail {
  my ($what, $command) = @_;
  my $out = `$command 2>&1`;
  fail("$what failed ($command):\n$out") if $? != 0;
  return $out;
}

sub slurp {
  my ($file) = @_;
  open my $in, '<', $file or die "$file: $!";
  local $/;
  return <$in>;
}

# Messages the program's units are expected to give (one pattern a line in MAIN.warnings).
my @allowed = (qr/No branch; FDC file not created/, qr/No instrumentation requested/);
if (open my $warnings, '<', "$program/$name.warnings") {
  while (my $line = <$warnings>) { chomp $line; push @allowed, qr/\Q$line\E/ if $line =~ /\S/; }
}

# MAIN.callflags: more options for the instrumentation with calls (-RESTRICTION=NOGENERIC).
my @call_flags;
if (open my $flags, '<', "$program/$name.callflags") { @call_flags = split ' ', join ' ', <$flags>; }

my @inputs;
if (open my $args, '<', "$program/$name.args") {
  while (my $line = <$args>) { chomp $line; push @inputs, [split ' ', $line]; }
} else {
  @inputs = ([]);
}

# The link file of the program's own units, named as gnat names their files.
open my $alk, '>', "$work/program.alk" or die "$work/program.alk: $!";
for my $s (@sources) {
  my ($unit, $ext) = $s =~ /^(.*)\.(ad[bs])$/;
  $unit = uc($unit =~ s/-/./gr);
  print $alk "\"$program/$s\" $unit " . ($ext eq 'ads' ? 'SPEC' : 'BODY') . "\n";
}
close $alk;

sub build {
  my ($dir, $flags) = @_;
  run_or_fail("gnat build in $dir", "cd $dir && gnatmake -q -f $lang -I$runtime $name.adb $flags");
}

sub run_program {
  my ($dir, $args, $env) = @_;
  my $command = join ' ', map { "'$_'" } @$args;
  my $out = `cd $dir && $env ./$name $command 2>&1`;
  return ($out, $? >> 8);
}

# ---- plain and gcov builds ----

for my $dir ('plain', 'gcov') {
  make_path("$work/$dir");
  copy("$program/$_", "$work/$dir/$_") or die "$_: $!" for @sources;
}
build("$work/plain", '');
build("$work/gcov", '-cargs -g -fprofile-arcs -ftest-coverage -largs -fprofile-arcs');
my @expected = map { [run_program("$work/plain", $_, '')] } @inputs;
run_program("$work/gcov", $_, '') for @inputs;

my (%gcov_functions, %gcov_lines);
for my $s (grep { /\.adb$/ } @sources) {
  my $json = `cd $work/gcov && gcov --json-format --stdout $s 2>/dev/null`;
  next unless $json =~ /\S/;
  for my $file (@{decode_json($json)->{files}}) {
    next unless $file->{file} eq $s;
    $gcov_functions{$s}{$_->{start_line}} += $_->{execution_count} for @{$file->{functions}};
    $gcov_lines{$s}{$_->{line_number}} = ($gcov_lines{$s}{$_->{line_number}} // 0) + $_->{count} for @{$file->{lines}};
  }
}

# ---- descriptions and traces ----

sub fold {
  my ($sum, $text) = @_;
  $text .= "\0" x ((4 - length($text) % 4) % 4);
  $sum ^= $_ for unpack('N*', $text);
  return $sum;
}

sub rhex {
  my $v = 0;
  my $i = 0;
  $v += hex($_) << (4 * $i++) for split //, $_[0];
  return $v;
}

sub read_fdc {
  my ($file) = @_;
  my %fdc = (records => {PR => [], BL => []});
  open my $in, '<', $file or return undef;
  while (my $line = <$in>) {
    last if $line =~ /^\@RIK/;
    if ($line =~ /^(PR|BL) (\d+) (\w+) "((?:[^"\\]|\\.)*)"(?: (\S+))? (\d+) (\d+)$/) {
      $fdc{records}{$1}[$2] = {kind => $3, unit => $4, path => $5 // '', first => $6, last => $7};
    } elsif ($line =~ /^AP (\d+) "((?:[^"\\]|\\.)*)" "((?:[^"\\]|\\.)*)" (\d+) (\d+)$/) {
      $fdc{records}{AP}[$1] = {unit => $2, called => $3, first => $4, last => $5};
    } elsif ($line =~ /^DC (\d+)/) {
      $fdc{checksum} = fold($1, '<N/A>');
    }
  }
  return \%fdc;
}

sub read_trace {
  my ($file) = @_;
  my %parts;  # checksum -> class -> branch -> count
  open my $in, '<', $file or return \%parts;
  my ($counts, $part) = (0, undef);
  while (my $line = <$in>) {
    my ($op, @w) = split ' ', $line;
    next unless defined $op;
    if ($op eq 'NT') { $counts = 0; }
    elsif ($op eq 'CO') { $counts = 1; }
    elsif ($op eq 'DC') { $part = rhex($w[0]); }
    elsif ($op =~ /^T[PABE]$/ && defined $part) {
      $parts{$part}{$op}[rhex($w[0])] += $counts ? rhex($w[1]) : 1;
    }
  }
  return \%parts;
}

# Lines that gcov counts for a keyword rather than for the statements after it.
my $keyword_line = qr/^\s*(?:when\b|else\b|elsif\b|exception\b|begin\b|end\b|loop\b|declare\b)/i;

my %checked = (procedures => 0, blocks => 0, loops => 0, calls => 0, transfers => 0);
for my $options (['default'], ['retlogical', '-PROC=RET', $ada83 ? '-BLOCK=LOGICAL' : '-BLOCK=ATC'],
                 ['calls', '-CALL', '-COND=MODIFIED', @call_flags]) {
  my ($label, @flags) = @$options;
  for my $mode ('INLINE', 'COUNT', 'FLOW') {
    my $dir = "$work/$label-$mode";
    make_path("$dir/chop");
    my @fdcs;
    for my $s (@sources) {
      if ($s =~ /\.ads$/) { copy("$program/$s", "$dir/$s") or die; next; }
      my $out = `dravoada $program/$s $dir/chop/$s -LINK=$work/program.alk -INSTRUMENTATION=$mode @flags @{[$ada83 ? "-ADA83" : ""]} -FDCNAME=$dir/$s.fdc 2>&1`;
      fail("dravoada $s (@flags $mode) status " . ($? >> 8) . ":\n$out") if $? != 0;
      my $unexpected = join '', grep { my $m = $_; !grep { $m =~ $_ } @allowed } split /^(?=Kolvane)/m, $out;
      push @failures, "dravoada $s (@flags $mode) printed:\n$unexpected" if $unexpected =~ /ERROR|WARNING/;
      # A unit without any branch of the mask is built as it is.
      copy("$program/$s", "$dir/chop/$s") or die unless -e "$dir/chop/$s";
      run_or_fail('gnatchop', "gnatchop -q -w $dir/chop/$s $dir");
      push @fdcs, "$dir/$s.fdc" if -e "$dir/$s.fdc";
    }
    build($dir, '');
    unlink "$dir/run.tio";
    for my $i (0 .. $#inputs) {
      my ($out, $status) = run_program($dir, $inputs[$i], "DVC_TIO_NAME=$dir/run.tio");
      my ($want_out, $want_status) = @{$expected[$i]};
      push @failures, "$label $mode, input '@{$inputs[$i]}': plain gives status $want_status and\n${want_out}instrumented gives status $status and\n$out"
        if $out ne $want_out || $status != $want_status;
    }
    my $report = `dravocov @{[join ',', @fdcs, "$dir/run.tio"]} -OUTPUT=$dir/report.txt 2>&1`;
    push @failures, "dravocov on $label $mode gives status " . ($? >> 8) . ":\n$report" if $? != 0 || $report =~ /ERROR|WARNING/;
    my $trace = read_trace("$dir/run.tio");
    my $counting = $mode ne 'INLINE';
    for my $s (grep { /\.adb$/ } @sources) {
      my $fdc = read_fdc("$dir/$s.fdc") or next;
      my $hits = $trace->{$fdc->{checksum}} // {};
      push @failures, "$label $mode: the trace names no part of $s.fdc" unless %$hits;
      my $count = sub { $hits->{$_[0]}[$_[1]] // 0 };
      my @text = split /\n/, slurp("$program/$s");
      my $records = $fdc->{records};
      # A call is reached when gcov ran its line (the programs keep one unconditional call chain a line).
      for my $i (0 .. $#{$records->{AP} // []}) {
        my $r = $records->{AP}[$i];
        next unless $r && exists $gcov_lines{$s}{$r->{first}};
        $checked{calls}++;
        my ($ours, $theirs) = ($count->('TA', $i) > 0, $gcov_lines{$s}{$r->{first}} > 0);
        push @failures, "$label $mode: call $i ($r->{called}, line $r->{first}) " . ($ours ? 'reached' : 'not reached')
                        . ", gcov says the line ran $gcov_lines{$s}{$r->{first}} times"
          if $ours != $theirs;
      }
      for my $i (0 .. $#{$records->{PR}}) {
        my $r = $records->{PR}[$i];
        next unless $r && $r->{kind} eq 'proc' && exists $gcov_functions{$s}{$r->{first}};
        my $want = $gcov_functions{$s}{$r->{first}};
        my $got = $count->('TP', $i);
        $checked{procedures}++;
        push @failures, "$label $mode: $r->{unit} entered $got times, gcov says $want"
          if $counting ? $got != $want : ($got > 0) != ($want > 0);
      }
      for my $i (0 .. $#{$records->{BL}}) {
        my $r = $records->{BL}[$i];
        next unless $r;
        if ($r->{kind} eq 'atc') {
          next unless ($text[$r->{first} - 1] // '') =~ /-- atc: (\w+)/;
          my $want = $1;
          my ($which) = $r->{path} =~ m{/(\w+)$} or next;
          $checked{transfers}++;
          my $got = $count->('TB', $i) > 0 ? 1 : 0;
          push @failures, "$label $mode: asynchronous select at line $r->{first}: $which " . ($got ? '' : 'not ')
                          . "reached, expected $want"
            if $got != ($which eq $want ? 1 : 0);
          next;
        }
        if ($r->{kind} eq 'logical') {
          next unless ($text[$r->{first} - 1] // '') =~ /-- loop: 0=(\d+) 1=(\d+) 2\+=(\d+)/;
          my %want = ('0' => $1, '1' => $2, '2+' => $3);
          my ($which) = $r->{path} =~ m{/(0|1|2\+)$} or next;
          $checked{loops}++;
          my $got = $count->('TB', $i);
          push @failures, "$label $mode: loop at line $r->{first} ran $which time(s) $got times, expected $want{$which}"
            if $counting ? $got != $want{$which} : ($got > 0) != ($want{$which} > 0);
          next;
        }
        next unless $r->{kind} eq 'simple';
        # The first line after the region's opening line that gcov counts for a statement.
        my ($line) = grep { exists $gcov_lines{$s}{$_} && ($text[$_ - 1] // '') !~ $keyword_line }
                     $r->{first} + 1 .. $r->{last};
        next unless defined $line;
        $checked{blocks}++;
        my ($ours, $theirs) = ($count->('TB', $i) > 0, $gcov_lines{$s}{$line} > 0);
        push @failures, "$label $mode: block $i ($r->{unit} $r->{path}, lines $r->{first}-$r->{last}) "
                        . ($ours ? 'reached' : 'not reached') . ", gcov says line $line ran $gcov_lines{$s}{$line} times"
          if $ours != $theirs;
      }
    }
  }
}

if (@failures) {
  print "FAILED: $name\n", map { "  $_\n" } @failures;
  exit 1;
}
print "ok: $name, $checked{procedures} procedure entries, $checked{blocks} blocks, $checked{loops} loop outcomes and "
      . "$checked{calls} calls agree with gcov, $checked{transfers} transfer outcomes as expected, over " . scalar(@inputs) . " runs in 9 instrumentations\n";
exit 0;

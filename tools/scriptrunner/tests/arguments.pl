#!/usr/bin/perl
# Awkward arguments handed on by the launchers: each form of scriptrunner
# (the Perl script, the compiled tool) and of a tdpwrap copy (the Perl
# script, the real tool) starts a recording script, which must get every
# argument byte for byte; no canary file that an argument names may appear.
# Run in an empty work folder with DV_STAGE and DV_SOURCE_DIR set.
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Copy qw(copy);
use File::Path qw(make_path);

my $work = getcwd();
my $stage = $ENV{DV_STAGE} or die "DV_STAGE is not set\n";
my $record = "$ENV{DV_SOURCE_DIR}/tools/scriptrunner/tests/record.pl";

sub install_copy {
  my ($from, $to) = @_;
  copy($from, $to) or die "copy $from: $!\n";
  chmod 0755, $to;
}

# An installation, and one without Perl or tdpwrap; a port's cmd folder and
# a folder of tools with a wrapped compiler.
make_path("$_/bin", "$_/lib/locale", "$_/lib/perl", "$_/lib/scripts") for qw(inst bare);
install_copy("$stage/bin/tdpwrap", "inst/bin/tdpwrap");
symlink($^X, "inst/bin/Kolvaneperl") or die "symlink: $!\n";
make_path('port/cmd', 'tools');
install_copy("$stage/bin/scriptrunner", 'port/cmd/tool');
install_copy($record, 'port/cmd/tool.pl');
install_copy($record, 'port/cmd/tool_org');
install_copy("$stage/bin/tdpwrap", 'tools/cc');
install_copy($record, 'tools/cc.pl');
install_copy($record, 'tools/cc_org');

my @forms = (
  ['scriptrunner, Perl script', "$work/port/cmd/tool", "$work/inst"],
  ['scriptrunner, compiled tool', "$work/port/cmd/tool", "$work/bare"],
  ['tdpwrap, Perl script', "$work/tools/cc", "$work/inst"],
  ['tdpwrap, real tool', "$work/tools/cc", "$work/bare"],
);

my @awkward = (
  '"a b"', "'a b'", 'a b', ' lead', 'trail ', "tab\there", "two\nlines", 'back\\', 'two\\\\', '"quoted\\"',
  '\\"', 'a\\"b', '"', "'", '&', 'a&&touch canary-and', ';touch canary-semi', '|touch canary-pipe',
  '>canary-out', '<nothing', '$(touch canary-dollar)', '`touch canary-back`', '${HOME}', '%PATH%', '*', '~',
  '', '#', "\xe9t\xe9", "\xff\xfe\x01", "caf\xc3\xa9", '-', '--', '-VERBOSE', '-##x',
);

my $failures = 0;
sub run_form {
  my ($label, $program, $inst, @args) = @_;
  unlink 'record.bin';
  local $ENV{KOLVANEDIR} = $inst;
  local $ENV{RECORD_FILE} = "$work/record.bin";
  my $pid = fork() // die "fork: $!\n";
  if ($pid == 0) {
    open STDOUT, '>', '/dev/null';
    open STDERR, '>', '/dev/null';
    exec { $program } $program, @args or exit 127;
  }
  waitpid($pid, 0);
  my $status = $? >> 8;
  my $got;
  if (open my $fh, '<:raw', 'record.bin') { local $/; $got = <$fh>; close $fh; }
  my $want = join '', map { "$_\0" } @args;
  return 1 if defined $got && $got eq $want && $status == 0;
  printf "%s: status %d, %s\n", $label, $status, defined $got ? 'arguments differ' : 'nothing recorded';
  $failures++;
  return 0;
}

# '-##x' is a dry run for scriptrunner: it is passed on only where no dry run happens.
for my $form (@forms) {
  my ($label, $program, $inst) = @$form;
  my $is_runner = $program =~ /tool$/;
  my @all = grep { !($is_runner && /^-##/) } @awkward;
  my $ok = run_form("$label, all at once", $program, $inst, @all);
  for my $arg (@all) {
    # A lone "-v..." asks tdpwrap for its usage line, scriptrunner for its version.
    next if !$is_runner && $arg =~ /^-v/;
    $ok &&= run_form(sprintf('%s, alone: "%s"', $label, $arg), $program, $inst, $arg);
  }
  print "$label: ", ($ok ? 'every argument reached the child unchanged' : 'FAILED'), "\n";
}
my @canaries = glob("$work/canary-*");
print @canaries ? "canaries created: @canaries\n" : "no canary file was created\n";
$failures++ if @canaries;
exit($failures ? 1 : 0);

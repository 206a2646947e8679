#!/usr/bin/perl
# dvlsplit against a recording BatchSplit.pl in a temporary installation:
# the option and status table, the arguments the script receives (hostile
# dump names arrive each as one argument), and the script's failure.
# Usage: table.pl DVLSPLIT SOURCE-TESTS-DIR WORK-DIR
use strict;
use warnings;
use File::Path qw(make_path remove_tree);
use File::Copy qw(copy);
use IPC::Open3;
use Symbol qw(gensym);

my ($dvlsplit, $src, $work) = @ARGV;
die "usage: table.pl DVLSPLIT TESTS-DIR WORK-DIR\n" unless defined $work;
remove_tree($work);
make_path("$work/install/lib/scripts", "$work/install/lib/locale", "$work/install/lib/perl");
copy("$src/BatchSplit.pl", "$work/install/lib/scripts/BatchSplit.pl") or die "copy: $!";
$ENV{KOLVANEDIR} = "$work/install";
$ENV{FAKE_RECORD} = "$work/record.txt";
delete $ENV{DRAVOSTUDIO_VERBOSE};

sub run {
  my ($status, @args) = @_;
  unlink $ENV{FAKE_RECORD};
  local $ENV{FAKE_STATUS} = $status;
  my $err = gensym;
  my $pid = open3(my $in, my $out, $err, $dvlsplit, @args);
  close $in;
  my $stdout = do { local $/; <$out> } // '';
  my $stderr = do { local $/; <$err> } // '';
  waitpid($pid, 0);
  my $record = -e $ENV{FAKE_RECORD} ? do { open(my $h, '<', $ENV{FAKE_RECORD}); local $/; <$h> } : undef;
  return ($? >> 8, $stdout, $stderr, $record);
}

my $failures = 0;
sub check {
  my ($ok, $what) = @_;
  print(($ok ? "ok" : "not ok") . " - $what\n");
  $failures++ unless $ok;
  return $ok;
}

my $E = 'Kolvane dvlsplit - ERROR:';
my $interp = qr{<\S+/Kolvaneperl>\n<-I\Q$work\E/install/lib/perl>\n<\Q$work\E/install/lib/scripts/BatchSplit\.pl>\n};
# words, script status, expected status, stderr pattern, stdout pattern, record pattern (undef: not run)
my @table = (
  [[], 0, 0, qr/\A\z/, qr/\AKolvane dvlsplit - INFO\n  Product version   : 7\.0\.0\.1\.031\.001\n/, undef],
  [['-v'], 0, 0, qr/\A\z/, qr/Usage:\n    dvlsplit \[options\] <dvlout\.spt>\n/, undef],
  [['-VER'], 0, 0, qr/\A\z/, qr/KOLVANEDIR       = \Q$work\E\/install\n/, undef],
  [['-studio_log'], 0, 7, qr/\A\Q$E\E Bad option use \(-studio_log=<log-file>\)\n\z/, qr/\A\z/, undef],
  [['-studio_log=', 'a.spt'], 0, 7, qr/Bad option use \(-studio_log=<log-file>\)\n\z/, qr/\A\z/, undef],
  [['-x'], 0, 8, qr/\A\Q$E\E Unknown option -x\n\z/, qr/\A\z/, undef],
  [['-'], 0, 8, qr/\AKolvane dvlsplit - WARNING: Ambiguous option "-", do you mean -STUDIO_LOG \?\n {26}or do you mean -VERBOSE \?\n\Q$E\E Unknown option -\n\z/, qr/\A\z/, undef],
  [['-verbose'], 0, 9, qr/\A\Q$E\E <dvlout\.spt> missing, this parameter is mandatory\n\z/, qr/\A\z/, undef],
  [['-#', 'dvlout.spt'], 0, 0, qr/Kolvaneperl -I\S+ \S+BatchSplit\.pl dvlout\.spt\n\z/, qr/\A\z/, undef],
  [['a.spt', 'b c.spt'], 0, 0, qr/\A\z/, qr/\A\z/, qr/\AVERBOSE=\n$interp<a\.spt>\n<b c\.spt>\n\z/],
  [['-v', 'a.spt'], 0, 0, qr/\A\S+Kolvaneperl .*a\.spt\n\z/, qr/\A\z/, qr/\AVERBOSE=on\n/],
  [['-studio_log=my log.txt', 'a.spt'], 0, 0, qr/\A\z/, qr/\A\z/, qr/\n<-studio_log>\n<my log\.txt>\n<a\.spt>\n\z/],
  [["x\"y.spt", 'it\'s $(rm -rf x) & ; |.spt', "tab\there.spt", "back\\slash\\\".spt"], 0, 0, qr/\A\z/, qr/\A\z/,
   qr/\n<x"y\.spt>\n<it's \$\(rm -rf x\) & ; \|\.spt>\n<tab\\x09here\.spt>\n<back\\slash\\"\.spt>\n\z/],
  [['a.spt'], 3, 10, qr/\AKolvane dvlsplit - The following command-line caused an error\n\S+Kolvaneperl .* a\.spt\n\Q$E\E Error during traces split\n\z/, qr/\A\z/, qr/<a\.spt>/],
  [['-verbose', 'a.spt'], 3, 10, qr/\nKolvane dvlsplit - The preceding command-line caused an error\n\Q$E\E Error during traces split\n\z/, qr/\A\z/, qr/VERBOSE=on/],
);
for my $row (@table) {
  my ($words, $script, $want, $errp, $outp, $recp) = @$row;
  my ($status, $out, $err, $record) = run($script, @$words);
  my $name = 'dvlsplit ' . join(' ', map { "[$_]" } @$words) . " (script ends $script)";
  check($status == $want, "$name: status $status, expected $want");
  check($err =~ $errp, "$name: standard error") or print "# got: $err";
  check($out =~ $outp, "$name: standard output") or print "# got: $out";
  if (defined $recp) {
    check(defined $record && $record =~ $recp, "$name: the script's arguments") or print "# got: ", $record // 'not run', "\n";
  } else {
    check(!defined $record, "$name: the script is not run");
  }
}

{
  local $ENV{KOLVANEDIR} = '';
  my ($status, $out, $err) = run(0, 'a.spt');
  check($status == 1 && $err eq "Fatal Error: please setup KOLVANEDIR environment variable.\n", 'no KOLVANEDIR: status 1');
}
print $failures ? "$failures check(s) failed\n" : "all checks passed\n";
exit($failures ? 1 : 0);

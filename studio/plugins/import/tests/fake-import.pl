# A stand-in for the installation's import scripts: reads the environment
# file as the real scripts do, records every variable it assigns (hex of its
# bytes, so that any character survives) and a copy of the file into
# FAKE_IMPORT_RECORD, writes the project file the import expects and exits
# with FAKE_IMPORT_STATUS (nothing written unless 0).
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Copy qw(copy);

my $environment = $ARGV[0];
my $record = $ENV{FAKE_IMPORT_RECORD} or die "FAKE_IMPORT_RECORD not set\n";
my $status = $ENV{FAKE_IMPORT_STATUS} // 0;
copy($environment, "$record.pl") or die "cannot copy $environment: $!\n";
my $result = do $environment;
if ($@ || !$result) {
  print STDERR "environment not read: $@\n";
  exit 3;
}
open(my $in, '<', $environment) or die;
my @names = map { /^([\$@])(\w+)=/ ? [$1, $2] : () } <$in>;
close $in;
open(my $out, '>', $record) or die "cannot write $record: $!\n";
print $out "SCRIPT=", unpack('H*', basename($0)), "\n";
no strict 'refs';
for my $n (@names) {
  my ($sigil, $name) = @$n;
  if ($sigil eq '$') {
    my $value = ${"main::$name"};
    print $out "$name=", unpack('H*', $value), "\n";
  } else {
    print $out "$name\[]=", join(',', map { unpack('H*', $_) } @{"main::$name"}), "\n";
  }
}
use strict 'refs';
close $out;
print "fake import: ", basename($0), "\n";
exit $status if $status;
our ($PROJECT_FILEPATH, $IMPORTFILE, $PROJECTNAME);
my $script = basename($0);
my $project;
if ($script eq 'Import.pl') {
  $project = $PROJECT_FILEPATH;
} elsif ($script eq 'ImportToSuperProject.pl') {
  $project = "$IMPORTFILE/$PROJECTNAME.kvp";
} elsif ($script eq 'ImportMakefile.pl') {
  $project = dirname($IMPORTFILE) . "/$PROJECTNAME.kvp";
} else {
  my $base = basename($IMPORTFILE);
  $base =~ s/\..*//s;
  $project = dirname($IMPORTFILE) . "/$base.kvp";
}
open(my $kvp, '>', $project) or die "cannot write $project: $!\n";
print $kvp "<!DOCTYPE project>\n<project/>\n";
close $kvp;
exit 0;

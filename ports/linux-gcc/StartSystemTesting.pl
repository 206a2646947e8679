#!/usr/bin/perl
# StartSystemTesting.pl <environment file> <item name>: a new system-test
# script ($FILENAME, the script node's file) for the message type chosen in
# the studio's system testing wizard, and the messaging API its virtual
# testers send and receive that type with. Besides the environment of the
# system-test script node, the environment file gives:
#
#   $GENERATENEWSCRIPT_TYPE       the message type (a typedef of the interface files)
#   $GENERATENEWSCRIPT_APIBN      the base name of the generated API
#   $GENERATENEWSCRIPT_APIPATH    the folder of the generated API
#   $GENERATENEWSCRIPT_WINSTANCE  1 when the script declares its instances
#   $GENERATENEWSCRIPT_USERAPI    '1' when the user's adaptation layers
#   @GENERATENEWSCRIPT_TYPEAPI_LIST  (.hts files) replace the generated API
#
# The API is <base>.h and <base>.c: <base>_send and <base>_receive of one
# message on a port, to be completed for the system under test. Existing
# files are kept as <name>.bck. Each file written is noted in the studio log
# ($LOGFILENAME: "PTS", "H", "C"). Exit status 0 when every file was written.
use strict;
use warnings;
use File::Basename qw(basename);
use File::Copy qw(copy);
use File::Path qw(make_path);
use File::Spec;
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;

my $node = DvPort::Node->start('StartSystemTesting.pl');
my $script = $node->value('FILENAME');
my $type = $node->value('GENERATENEWSCRIPT_TYPE');
$node->fail('no script file given ($FILENAME)') if $script eq '';
$node->fail('no message type given ($GENERATENEWSCRIPT_TYPE)') unless $type =~ /\A[A-Za-z_]\w*\z/;
$script = File::Spec->rel2abs($script);
my $api = $node->value('GENERATENEWSCRIPT_APIBN');
$api = 'msgapi' if $api eq '';
$node->fail("the API name $api is not a C identifier") unless $api =~ /\A[A-Za-z_]\w*\z/;
my $api_dir = File::Spec->rel2abs($node->value('GENERATENEWSCRIPT_APIPATH') || '.');
my @user_api = $node->value('GENERATENEWSCRIPT_USERAPI') eq '1' ? $node->list('GENERATENEWSCRIPT_TYPEAPI_LIST') : ();
my $instances = $node->number('GENERATENEWSCRIPT_WINSTANCE');
my @interfaces = map { basename($_) } grep { -f } $node->list('DVS_INTERFACE_FILES');

(my $name = basename($script)) =~ s/\.[^.]*\z//;
my $text = "HEADER \"$name\", \"1.0\", \"system test of the exchanges of $type\"\n";
$text .= "##include \"$_\"\n" for @interfaces;
$text .= "##include \"$api.h\"\n" unless @user_api;
$text .= "-- adaptation layer: $_\n" for @user_api;
$text .= "#$type message;\n#int port = 0;\n";
$text .= "DECLARE_INSTANCE sender, receiver\n" if $instances;
$text .= "SCENARIO exchange\nFAMILY nominal\n";
if ($instances) {
  $text .= "  INSTANCE sender:\n    CALL ${api}_send(port, &message) @ 0\n  END INSTANCE\n";
  $text .= "  INSTANCE receiver:\n    CALL ${api}_receive(port, &message) @ 0\n  END INSTANCE\n";
} else {
  $text .= "  CALL ${api}_send(port, &message) @ 0\n  CALL ${api}_receive(port, &message) @ 0\n";
}
$text .= "END SCENARIO\n";
write_file($script, 'PTS', $text);

unless (@user_api) {
  make_path($api_dir) unless -d $api_dir;
  my $guard = uc("${api}_H");
  my $header = "/* The messaging API of the type $type: complete it for the system under test. */\n"
             . "#ifndef $guard\n#define $guard\n";
  $header .= "#include \"$_\"\n" for @interfaces;
  $header .= "int ${api}_send(int port, $type *message);\n"
           . "int ${api}_receive(int port, $type *message);\n#endif\n";
  write_file(File::Spec->catfile($api_dir, "$api.h"), 'H', $header);
  my $body = "/* The messaging API of the type $type. */\n#include \"$api.h\"\n\n"
           . "int ${api}_send(int port, $type *message)\n{\n  (void)port;\n  (void)message;\n  return 0;\n}\n\n"
           . "int ${api}_receive(int port, $type *message)\n{\n  (void)port;\n  (void)message;\n  return 0;\n}\n";
  write_file(File::Spec->catfile($api_dir, "$api.c"), 'C', $body);
}
$node->finish;

sub write_file {
  my ($file, $kind, $content) = @_;
  copy($file, ($file =~ s/\.[^.\/]*\z//r) . '.bck') or $node->fail("cannot keep $file: $!") if -f $file;
  open my $out, '>', "$file.part" or $node->fail("cannot write $file: $!");
  print $out $content;
  close $out or $node->fail("cannot write $file: $!");
  rename "$file.part", $file or $node->fail("cannot write $file: $!");
  $node->produced($kind => $file);
}

# The code review of a node whose build steps include it ($MISRA_MODE):
# revscan reviews each C or C++ source against the coding rules into an
# object file beside its object (noted XOB), and revlink links the node's
# object files (@XOB) into its code-review report (noted CRC). The rule file
# is the configuration's coding-rule setting ($MISRA_CONF) when it exists;
# without one the catalogue's own settings apply.
package DvPort::CodeReview;
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Spec;
use Exporter qw(import);

our @EXPORT_OK = qw(review_on review_source review_link);

# True when the node's build steps include the code review.
sub review_on {
  my ($node) = @_;
  return $node->number('MISRA_MODE') != 0;
}

# The -RULE= option of the configuration's rule file, or nothing.
sub rule_options {
  my ($node) = @_;
  my $rules = $node->value('MISRA_CONF');
  return () if $rules eq '';
  return ("-RULE=$rules") if -f $rules;
  # The default file of the installation may be absent: the catalogue's settings stand.
  $node->note("no coding-rule file $rules: the rules' own settings apply");
  return ();
}

# Reviews one source into <INTDIR>/<base>.xob; returns the object file, or
# nothing after an error (reported, the script then ends with 1).
sub review_source {
  my ($node, $source) = @_;
  my $language = $node->source_language($source);
  my ($def, $opp) = $language eq 'CPP' ? ('gnucpp.def', 'gnucpp.opp') : ('gnuc.def', 'gnuc.opp');
  my $intdir = $node->directory('INTDIR');
  (my $base = basename($source)) =~ s/\.[^.]*\z//;
  my $xob = File::Spec->catfile($intdir, "$base.xob");
  my @includes = (dirname(File::Spec->rel2abs($source)), $node->list('INCLUDE_DIR_LIST'));
  my @defines = $node->list('GENERATION_CONDITION');
  my @command = ($node->tool('revscan'), $source, $xob, $def, $opp, rule_options($node),
                 '-INCL=' . join(',', @includes));
  push @command, '-DEFINE=' . join(',', @defines) if @defines;
  $node->note("reviewing $source");
  my $status = $node->run(@command);
  return $node->error("revscan ended with status $status on $source") if $status != 0;
  $node->produced(XOB => $xob);
  return $xob;
}

# Links the object files into <OUTDIR>/<name>.crc; returns the report, or
# nothing after an error.
sub review_link {
  my ($node, $name, @objects) = @_;
  return $node->error('no code-review object file to link (@XOB)') unless @objects;
  my $report = File::Spec->catfile($node->directory('OUTDIR'), $node->file_name($name) . '.crc');
  $node->note("linking the code review into $report");
  my $status = $node->run($node->tool('revlink'), @objects, "-CRC=$report", rule_options($node));
  return $node->error("revlink ended with status $status") if $status != 0;
  $node->produced(CRC => $report);
  return $report;
}

1;

#!/usr/bin/perl
# The port's scripts with names and paths full of quotes, backslashes,
# blanks, "$", "@" and would-be commands: in the port's directory, the
# project's directory, the node's name, the intermediate and output
# directories, the flags and the program's arguments. With stand-ins for the
# tools (fake-tool), every path must reach the tools unchanged, every file
# must be registered under its own path, and nothing may run that the
# values spell. Then the real tools build and run samples/queue in a folder
# whose name holds blanks, quotes, "@" and ";", under a node named with
# quotes.
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Find;
use File::Path qw(make_path);
use JSON::PP;
use Text::ParseWords qw(shellwords);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use SampleRun;
use DvPort::Rod qw(read_rod);

my $work = getcwd();
my @failures;
my $evil = q{$(touch canary1) `touch canary2` '; system 'touch canary3'; ' @{[ system 'touch canary4' ]}};
sub expect {
  my ($what, $got, $want) = @_;
  my $json = JSON::PP->new->canonical->allow_nonref;
  push @failures, "$what: " . $json->encode($got) . ", expected " . $json->encode($want)
    unless $json->encode($got) eq $json->encode($want);
}

# ---- the tools replaced by stand-ins that note their arguments ----

my $fake = "$work/fake";
make_path("$fake/bin");
for my $tool (qw(dravopreproC dravopreproCPP dravocc_gnu dravopostpro dravocov cc)) {
  system('cp', "$ENV{CASE}/fake-tool", "$fake/bin/$tool") == 0 or die;
}
my $port = "$work/ports 'p' \"q\" \\r \$s \@t/linux-gcc";
make_path($port);
system('cp', '-R', "$ENV{DV_STAGE}/targets/linux-gcc/.", $port) == 0 or die "cannot copy the port\n";
# The port's compilers become the stand-in (a tp.ini string escapes '"' and '&').
open my $ini, '>>', "$port/tp.ini" or die;
(my $cc = "$fake/bin/cc") =~ s/([&"\x00-\x1f\x80-\xff])/sprintf '&#%02X;', ord $1/ge;
print $ini "CC = \"$cc\"\nCXX = \"$cc\"\n";
close $ini;

my $project = "$work/proj 'a' \"b\" \\c \$d \@e; `f`";
my $name = qq{it's "odd" \\x \$HOME \@ARGV $evil};
my $file = StudioPerlGen::file_name($name);
my $intdir = q{obj 'i' "j" \k $l @m};
my $outdir = q{out 'o' "p" \q $r @s};
my %settings = (sourceLanguage => 'C', executionFlag => 0x3F | 0x200, intdir => $intdir, outdir => $outdir,
                cflags => qq{-DX='\$(touch canary5)' -DY="`touch canary6`" -I"a b"}, ldflags => '-L$HOME',
                arguments => q{a 'b c' "$HOME" \\d});
$ENV{FAKE_LOG} = "$work/calls.log";
$ENV{FAKE_RIO} = "$project/$intdir/T$file.rio";
sub fake_studio {
  my ($console) = @_;
  return StudioNodes->new(install => { home => $fake, bin => "$fake/bin", scripts => "$fake/s" }, perl => $^X,
                          targets => [$port], console => $console);
}
my $studio = fake_studio(sub { print STDERR @_ });
my $run = SampleRun::run(studio => $studio, sample => "$ENV{DV_SOURCE_DIR}/samples/queue", project => $project,
                         name => $name, script => 'queue.ptu', sources => ['queue.c'], settings => \%settings);
push @failures, 'the chain stopped' unless $run->{ok};

my @calls;
open my $log, '<', $ENV{FAKE_LOG} or die "no tool ran\n";
push @calls, decode_json($_) while <$log>;
close $log;
my %by = map { my $n = $_->[0]; $n => [grep { $_->[0] eq $n } @calls] } @calls;
my $i = "$project/$intdir";
my @cflags = shellwords($settings{cflags});

my ($prepro) = @{$by{dravopreproC} // []};
expect('script compiler', [@$prepro[1 .. 4]], [$project, "$project/queue.ptu", "$i/T$file.c", $i]);
expect('its include folder', [grep { /^-INCL=/ } @$prepro], ["-INCL=$project"]);
my ($harness) = grep { grep { $_ eq "$i/T$file.c" } @$_ } @{$by{cc} // []};
expect('harness compile', [@$harness[2 .. 3 + @cflags]], ['-c', "$i/T$file.c", @cflags]);
my ($source, $link) = @{$by{dravocc_gnu} // []};
expect('instrumented compile', [grep { /^-FDCDIR=|\.c$|^-o$|\.o$/ } @$source],
       ["-FDCDIR=$i", "$project/queue.c", '-o', "$i/queue.o"]);
expect('link', [grep { $_ eq '-o' .. /\.o$/ } @$link], ['-o', "$i/$file", "$i/T$file.o"]);
my ($program) = grep { $_->[0] eq 'program' } @calls;
expect('test program', $program, ['program', $project, shellwords($settings{arguments})]);
my ($postpro) = @{$by{dravopostpro} // []};
expect('report generator', [@$postpro[2, 3]], ["$i/T$file", "$project/$outdir/$file"]);
my ($cov) = @{$by{dravocov} // []};
expect('coverage report', [grep { /^-OUTPUT=/ } @$cov], ["-OUTPUT=$project/$outdir/${file}_coverage.txt"]);

# What the node registered from the studio logs: the same odd paths.
my $node = $run->{node};
my %registered = map { $_ => [$studio->files($node, $_)] } qw(OBJ FDC EXE RIO TIO ROD COV);
expect('registered files', \%registered, {
  OBJ => ["$i/T$file.o", "$i/queue.o"], FDC => ["$i/queue.fdc"], EXE => ["$i/$file"], RIO => ["$i/T$file.rio"],
  TIO => ["$project/$outdir/$file.tio"], ROD => ["$project/$outdir/$file.rod"],
  COV => ["$project/$outdir/${file}_coverage.txt"] });
push @failures, "registered $_ does not exist" for grep { !-e } map { @$_ } values %registered;

# Flags with an unbalanced quote stop the build with a message.
my $said = '';
my $unbalanced = SampleRun::run(studio => fake_studio(sub { $said .= join '', @_ }),
                                sample => "$ENV{DV_SOURCE_DIR}/samples/queue", project => "$work/unbalanced",
                                name => 'u', script => 'queue.ptu', sources => ['queue.c'],
                                settings => { %settings, cflags => q{-DX="open} });
push @failures, 'flags with an unbalanced quote were used'
  if $unbalanced->{ok} || $said !~ /error: \$CFLAGS has an unbalanced quote: -DX="open/;

# ---- the real tools in a folder with blanks, quotes, "@" and ";" ----

my $real = SampleRun::run(studio => SampleRun::studio($ENV{DV_STAGE}, console => sub { print STDERR @_ }),
                          sample => "$ENV{DV_SOURCE_DIR}/samples/queue", project => "$work/real 'q' \@w; x",
                          name => q{it's "odd" @ARGV}, script => 'queue.ptu', sources => ['queue.c'],
                          settings => { sourceLanguage => 'C', executionFlag => 0x3F | 0x200,
                                        intdir => q{obj 'y' @z}, outdir => q{rep @z 'w'} });
if ($real->{ok}) {
  my ($rod) = $real->{studio}->files($real->{node}, 'ROD');
  my $t = read_rod($rod)->{totals};
  expect('verdicts of the real run', "$t->{correct} correct, $t->{incorrect} incorrect", "10 correct, 1 incorrect");
} else {
  push @failures, 'the real chain stopped';
}

# Nothing the values spell has run, and the studio's files are gone (but
# the log of the failed run, which the studio does not read).
my @left;
find(sub { push @left, $File::Find::name if /^(?:canary\d|environment_node\d+\.pl|intermediates_files\d+\.log)$/ }, $work);
@left = grep { !m{^\Q$work\E/unbalanced/intermediates_files\d+\.log$} } @left;
push @failures, map { "left behind: $_" } @left;

if (@failures) {
  print "FAILED: $_\n" for @failures;
  exit 1;
}
print "ok\n";

#!/usr/bin/perl
# The memory-profiling runtime set beside valgrind's memcheck: faults.c is
# built instrumented (dravocc1 -MEMPRO, linked through the port's driver)
# and plain with -g; each fault runs once in each build. The events of the
# .tmf file (read back with profdump) and memcheck's report are put in one
# form: the event's kind, its call stack and its block (size and allocation
# stack) as function:line lists, and the leaked blocks and bytes. Prints
# both forms for every fault, and "same" when they agree.
#
#   check-memory.pl DRIVER FAULTS.C FAULT...     (in an empty work folder)
# Exit status 1 when a build fails.
use strict;
use warnings;

my ($driver, $source, @faults) = @ARGV;
die "usage: check-memory.pl DRIVER FAULTS.C FAULT...\n" unless @faults;
my $tsf = 'faults.tsf';

sub run { system(@_) == 0 or die "failed: @_\n" }
run($driver, '-MEMPRO', '-TSFDIR=.', '--', 'gcc', '-O0', '-w', '-c', $source, '-o', 'faults.o');
run($driver, '-MEMPRO', '--', 'gcc', '-o', 'faults', 'faults.o', '-lpthread');
run('gcc', '-O0', '-g', '-w', '-o', 'plain', $source, '-lpthread');

sub frames { join(',', @{ $_[0] }) || '-' }

# The runtime's side: profdump's listing of the .tmf file.
sub runtime_events {
  my ($fault) = @_;
  local $ENV{DVP_TMF_NAME} = "$fault.tmf";
  system("./faults $fault >/dev/null 2>&1");
  my @events;
  my ($event, $in_block);
  my %leaked = (MLK => [0, 0], MPK => [0, 0]);
  for (`profdump $tsf $fault.tmf`) {
    if (/^  (?:event|leak) (\w+) x\d+(.*)/) {
      $event = { kind => $1, stack => [], block => undef, values => $2 };
      $in_block = 0;
      push @events, $event;
    } elsif (/^    block size=(\d+)/) {
      $event->{block} = { size => $1, stack => [] };
      $in_block = 1;
    } elsif (/^\s+frame "(\w+)" line=(\d+)/) {
      push @{ $in_block ? $event->{block}{stack} : $event->{stack} }, "$1:$2";
    } elsif (/^    fd /) {
      $event->{fds}++;
    }
  }
  my @lines;
  for my $e (@events) {
    if ($e->{kind} eq 'MLK' || $e->{kind} eq 'MPK') {
      $leaked{ $e->{kind} }[0] += $e->{block}{size};
      $leaked{ $e->{kind} }[1]++;
    }
    push @lines, describe($e);
  }
  return (\@lines, \%leaked);
}

sub describe {
  my ($e) = @_;
  my $text = $e->{kind};
  $text .= " offset=$1" if ($e->{values} // '') =~ /offset=(\d+)/;
  $text .= " signal=$1" if ($e->{values} // '') =~ /signal=(\d+)/;
  $text .= " descriptors=" . ($e->{fds} // 0) if $e->{kind} eq 'FIU';
  $text .= ' stack=' . frames($e->{stack}) if @{ $e->{stack} } || $e->{kind} !~ /^(ABWL|MLK|MPK|FIU)$/;
  $text .= " block=$e->{block}{size} from " . frames($e->{block}{stack}) if $e->{block};
  return $text;
}

# memcheck's side: its log in sections (a title line and its stack).
sub memcheck_events {
  my ($fault) = @_;
  system("valgrind --leak-check=full --track-fds=yes --log-file=$fault.vg ./plain $fault >/dev/null 2>&1");
  open my $fh, '<', "$fault.vg" or die "no memcheck log for $fault\n";
  my (@sections, $section);
  while (<$fh>) {
    s/^==\d+==\s?//;
    chomp;
    if (/^\s+(?:at|by) 0x[0-9A-F]+: (\S+) \((?:in |)(\S+?)(?::(\d+))?\)/) {
      next unless $section;
      push @{ $section->{stack} }, "$1:$3" if defined $3 && $2 eq 'faults.c';
    } elsif (/\S/) {
      $section = { title => $_, stack => [] };
      push @sections, $section;
    } else {
      undef $section;
    }
  }
  my (@lines, %leaked);
  %leaked = (MLK => [0, 0], MPK => [0, 0]);
  for (my $i = 0; $i < @sections; ++$i) {
    my ($s, $next, $third) = @sections[$i, $i + 1, $i + 2];
    my $t = $s->{title};
    if ($t =~ /^Invalid free\(\)/) {
      my $n = $next->{title} // '';
      if ($n =~ /is \d+ bytes inside a block of size (\d+) free'd/) {
        push @lines, describe({ kind => 'FFM', stack => $s->{stack}, block => { size => $1, stack => $third->{stack} } });
      } elsif ($n =~ /is \d+ bytes inside a block of size (\d+) alloc'd/) {
        push @lines, describe({ kind => 'FIM', stack => $s->{stack}, block => { size => $1, stack => $next->{stack} } });
      } else {
        push @lines, describe({ kind => 'FUM', stack => $s->{stack} });
      }
    } elsif ($t =~ /^Invalid write/) {
      my $n = $next->{title} // '';
      if ($n =~ /is 0 bytes after a block of size (\d+) alloc'd/) {
        push @lines, describe({ kind => 'ABWL', stack => [], block => { size => $1, stack => $next->{stack} } });
      } elsif ($n =~ /is (\d+) bytes inside a block of size (\d+) free'd/) {
        push @lines, describe({ kind => 'FMWL', values => "offset=$1", stack => $next->{stack},
                                block => { size => $2, stack => $third->{stack} } });
      }
    } elsif ($t =~ /^(\d+) bytes in (\d+) blocks are (definitely|indirectly|possibly) lost/) {
      my $kind = $3 eq 'possibly' ? 'MPK' : 'MLK';
      $leaked{$kind}[0] += $1;
      $leaked{$kind}[1] += $2;
      push @lines, describe({ kind => $kind, stack => [], block => { size => $1, stack => $s->{stack} } });
    } elsif ($t =~ /^Open file descriptor \d+:/ && @{ $s->{stack} }) {
      $leaked{FIU}++;
    } elsif ($t =~ /^Process terminating with default action of signal/) {
      my ($at) = grep { @{ $_->{stack} } } @sections[$i .. $#sections];
      push @lines, describe({ kind => 'COR', stack => $at ? $at->{stack} : [] });
    }
  }
  push @lines, describe({ kind => 'FIU', stack => [], fds => $leaked{FIU} }) if $leaked{FIU};
  delete $leaked{FIU};
  return (\@lines, \%leaked);
}

for my $fault (@faults) {
  my ($ours, $our_leaks) = runtime_events($fault);
  my ($theirs, $their_leaks) = memcheck_events($fault);
  print "== $fault\n";
  my $a = join("\n", @$ours) || '-';
  my $b = join("\n", @$theirs) || '-';
  print "runtime:  $_\n" for split /\n/, $a;
  print $a eq $b ? "memcheck: same\n" : join('', map { "memcheck: $_\n" } split /\n/, $b);
  my $leaks = sub {
    my ($l) = @_;
    sprintf('%d bytes in %d blocks lost, %d bytes in %d blocks possibly lost', @{ $l->{MLK} }, @{ $l->{MPK} });
  };
  my ($x, $y) = ($leaks->($our_leaks), $leaks->($their_leaks));
  print "leaks: $x", ($x eq $y ? " (memcheck: same)\n" : "\nleaks (memcheck): $y\n");
}
exit 0;

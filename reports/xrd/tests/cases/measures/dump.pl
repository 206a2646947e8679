# Prints a measure family: the index entries (key, offset) and the data
# records (key and the pairs of value and total; the time only checked recent).
use strict;
use warnings;
my ($base) = @ARGV;
open my $idx, '<:raw', "$base.idx" or die "no $base.idx\n";
local $/;
my @index = unpack 'V*', <$idx>;
print "index:";
printf ' (%08x,%d)', splice(@index, 0, 2) while @index;
print "\n";
open my $tpm, '<:raw', "$base.tpm" or die "no $base.tpm\n";
my @words = unpack 'V*', <$tpm>;
my $offset = 0;
while (my @r = splice @words, 0, 6) {
  my ($time, $key, @pairs) = @r;
  printf "%d: %s key %08x values %s\n", $offset, abs(time - $time) < 3600 ? 'now' : "time $time", $key,
    join(' ', map { unpack('l', pack('L', $_)) } @pairs);
  $offset += 24;
}

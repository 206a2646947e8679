# The Perl environment file of a node, written as the studio writes it for
# the build scripts of a port: the common part row by row in its fixed
# order, the lines of the node's kind, and the closing "1;". Every value
# goes through the port's one Perl escaper, so Perl reads back exactly the
# value that was written. Used by the demo and the port's tests in place of
# the studio, which this project does not build yet.
#
# Items are hashes (see StudioNodes.pm): kind ('unit_testing', 'test_script',
# 'source' or 'folder'), name, quid, parent, children, project, config (the
# settings, read with settings()), file (file references), outputs (kind =>
# registered paths), and the install layout in install.
package StudioPerlGen;
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Spec;
use DvPort::Perl qw(quote);
use DvPort::TpIni qw(read_entries);

# Settings whose built-in default is not the empty value of their type; every
# other setting reads as '', 0, false or the empty list when unset.
our %DEFAULTS = (
  executionFlag => 63, computerName => 'localhost', computerAddress => '127.0.0.1', computerPort => 10000,
  uploaderPort => 7777, iniFileName => 'tp.ini', ansiMode => 1, exception => 1, csvSeparator => ',',
  csvDecimalSeparator => '.', csvThousandSeparator => '', testProgram => '<default>', ge_host_workdir => 'tmp',
  javaJarFileName => '<default>', runtimeFormat => 'OBJ', generationFormat => 'LIB', structDefinition => 1,
  bufferSize => 1024, maxThreads => 64, dvc_rungcatexit => 1, nuerror => 30, nodline => 1, sourceLanguage => 'CPP',
  sourceFile => '<default>', otiFile => '<default>', xrdFile => '<default>', dvomaxinstances => 64,
  printbuffersize => 1024, dvkreflexivestate => 1, dvkreentrant => 1, st_bufsize => 10, st_item_buf_size => 8192,
  st_dtrack_buf_size => 4096, st_interrecv_timeout => 300, no_header_instr => 1, dvc_instr_functions => 1,
  dvc_instr_calls => 1, dvc_instr_blocks => 2, dvc_instr_conditions => 3, dvc_tio_name => '<default>',
  dvc_selective_no_ternary => 1, dvc_selective_no_inline => 1, dvc_selective_no_included => 1,
  dvt_tdf_name => '<default>', dvt_aggregate_traces => 1, dvt_template_notes => 1, dvt_split => 1,
  dvt_split_size => 5000, dvt_split_prefixe => '<default>', dvt_record_max_stack => 1, dvt_item_buffer_size => 64,
  dvt_time_stamp => 1, dvt_heap_size => 1, dvt_thread_info => 1, dvp_tmf_name => '<default>', dvp_errors_fiu => 1,
  dvp_errors_sig => 1, dvp_fmwl => 1, dvp_fmwl_queue_len => 100, dvp_fmwl_queue_size => 1024, dvp_abwl => 1,
  dvp_abwl_zone_size => 16, dvp_call_stack => 6, javaObjectHashSize => 1, javaClassHashSize => 1,
  javaTrigger => 'METHOD', javaStudioIPAdress => 'localhost', javaTmfFileName => '<default>',
  javaTsfFileName => '<default>', javaFilterOption => 'WITHOUT', dvq_tzf_name => '<default>',
  intermediateFile => '<default>', preproerrorlevel => 1, noComparaison => 1, javaStub => 1, javaDisplay => 1,
  misraconf => '<default>',
);

# A new configuration of the given name with the built-in defaults.
sub new_configuration {
  my ($name) = @_;
  my %settings = (%DEFAULTS, intdir => file_name($name), outdir => file_name($name));
  return { name => $name, settings => \%settings };
}

# The target package of a port directory, read from its settings file.
sub read_package {
  my ($dir, $ini) = @_;
  $ini //= 'tp.ini';
  my $entries = read_entries(File::Spec->catfile($dir, $ini)) or return undef;
  my %p = (path => (File::Spec->splitdir(File::Spec->rel2abs($dir)))[-1], full_path => File::Spec->rel2abs($dir),
           ini => $ini, defaults => {}, include_paths => [], library_paths => []);
  for my $e (grep { $_->{type} eq 'String' } @$entries) {
    my ($key, $value) = ($e->{tag}, $e->{value});
    if ($key =~ /\A(?:DEFAULT_INCLUDE_PATHS|DEFAULT_LIBRARY_PATHS)\z/) {
      $p{$key eq 'DEFAULT_INCLUDE_PATHS' ? 'include_paths' : 'library_paths'} = [grep { $_ ne '' } split /,/, $value];
    } elsif ($key =~ /\ADEFAULT_(?:CPPFLAGS|CFLAGS|DEFINES|LDFLAGS|LIBS|BOOTCLASSPATH)\z/ || $key !~ /\ADEFAULT_/) {
      $p{$key} = $value;
    } else {
      $p{defaults}{substr $key, 8} = $value;
    }
  }
  return \%p;
}

# A configuration takes a target package: its extensions, flags, language,
# directories and default values become settings.
sub take_package {
  my ($config, $p) = @_;
  my $s = $config->{settings};
  %$s = (%$s, targetName => $p->{NAME} // '', targetPath => $p->{path}, targetFullPath => $p->{full_path},
         iniFileName => $p->{ini} || 'tp.ini', objectExt => $p->{OBJEXT} // '', libraryStaticExt => $p->{LIBEXT} // '',
         libraryDynamicExt => $p->{DLLEXT} // '', binaryExt => $p->{EXEEXT} // '', sourceExt => $p->{SRCEXT} // '',
         cppFlags => $p->{DEFAULT_CPPFLAGS} // '', cflags => $p->{DEFAULT_CFLAGS} // '',
         tcflags => $p->{DEFAULT_DEFINES} // '', ldflags => $p->{DEFAULT_LDFLAGS} // '',
         additionnalObjects => $p->{DEFAULT_LIBS} // '', sourceLanguage => $p->{LANGUAGE} // '',
         intdir => $p->{path}, outdir => $p->{path}, ge_incdir => [@{$p->{include_paths}}],
         ge_libdir => [@{$p->{library_paths}}], %{$p->{defaults}});
}

# A text made a file name: the characters / + * ? ~ | , : " ' ` and blank
# become "_".
sub file_name {
  my ($text) = @_;
  $text =~ s{[/+*?~|,:"'` ]}{_}g;
  return $text;
}

# --- Reading an item ---

sub setting {
  my ($item, $key) = @_;
  my $v = $item->{config}{settings}{$key};
  return defined $v ? $v : '';
}
sub text { my $v = setting(@_); return ref $v ? join(',', @$v) : $v; }
sub int_setting { my $v = setting(@_); return ref $v || $v !~ /\A\s*-?\d+/ ? 0 : int $v; }
sub bool_setting { my $v = setting(@_); return $v && $v ne 'false' ? 1 : 0; }
sub list_setting { my $v = setting(@_); return ref $v eq 'ARRAY' ? @$v : $v eq '' ? () : ($v); }

sub is_node { $_[0]{kind} ne 'folder' }
sub is_test { $_[0]{kind} eq 'unit_testing' || $_[0]{kind} eq 'object_testing' }
sub directory { $_[0]{project}{directory} }
sub language_is_ada { setting($_[0], 'sourceLanguage') =~ /\AADA(?:83|95)?\z/i }

sub ancestors {
  my ($item) = @_;
  my @up;
  for (my $p = $item->{parent}; $p; $p = $p->{parent}) { push @up, $p }
  return @up;
}

sub absolute {
  my ($item, $path) = @_;
  return File::Spec->canonpath(File::Spec->file_name_is_absolute($path) ? $path : File::Spec->catfile(directory($item), $path));
}

# The test program of a test node: intdir, the node's name made a file name
# and the program extension, from the node's directory.
sub binary_tester {
  my ($item) = @_;
  my $program = setting($item, 'testProgram');
  if ($program eq '<default>') {
    my $ext = setting($item, 'binaryExt');
    $program = File::Spec->catfile(setting($item, 'intdir'), file_name($item->{name})) . ($ext ne '' ? ".$ext" : '');
  }
  return absolute($item, $program);
}

# A default result file name (trace, coverage, memory and performance
# profiles): the setting, or outdir and the test's name.
sub result_file {
  my ($item, $key, $ext, $fallback, $any_ancestor) = @_;
  return $fallback unless $item->{config};
  my $name = setting($item, $key);
  if ($name eq '<default>') {
    my $parent = $item->{parent};
    my $under_test = $any_ancestor ? grep({ is_test($_) } ancestors($item)) : $parent && is_test($parent);
    my $base = $under_test && $parent ? $parent->{name} : $item->{name};
    $name = File::Spec->catfile(setting($item, 'outdir'), file_name($base));
  }
  $name .= ".$ext" unless $name =~ /\.\Q$ext\E\z/;
  return absolute($item, $name);
}

# The files of a kind the node and its descendants registered from their logs.
sub out_files {
  my ($item, $kind) = @_;
  my (@files, %seen);
  my $walk;
  $walk = sub {
    my ($i) = @_;
    push @files, grep { !$seen{$_}++ } map { absolute($i, $_) } @{$i->{outputs}{$kind} // []};
    $walk->($_) for @{$i->{children} // []};
  };
  $walk->($item);
  return @files;
}

sub log_file_name {
  my ($item) = @_;
  return File::Spec->catfile(directory($item), "intermediates_files$item->{quid}.log");
}

# --- Statements ---

sub str { my ($name, $value) = @_; return "\$$name=" . quote($value) . ";\n" }
sub num { my ($name, $value) = @_; return "\$$name=" . (0 + $value) . ";\n" }
sub lst {
  my ($name, $separator, @items) = @_;
  return "\@$name=(" . join($separator, map { quote($_) } @items) . ");\n";
}

# The common part of the environment of an item (the rows of the studio's
# environment writer, in their order).
sub generate_env {
  my ($out, $item) = @_;
  my $install = $item ? $item->{install} : {};
  print $out "\$OSNAME='linux';\n", "\$PATH_SEPARATOR='/';\n", str(DRAVOHOME => $install->{home} // ''),
    str(BINDIR => $install->{bin} // ''), str(SCRIPTDIR => ($install->{scripts} // '') . '/'),
    str(WORKING_DIR => getcwd());
  unless ($item) { warn " cannot generate environment no node\n"; return; }
  my $project = $item->{project};
  print $out str(PROJECT_NAME => $project ? $project->{name} : ''), str(PROJECT_PATH => $project ? $project->{directory} : ''),
    str(WORKSPACE_NAME => $project ? $project->{name} : ''), str(WORKSPACE_PATH => $project ? $project->{directory} : ''),
    str(USERNAME => $install->{user} // scalar(getpwuid $<) // '');
  print $out str(DRAVO_TPM_ROOT => $project->{directory}) if $project;
  print $out num(STUDIO_PORT => -1);
  return unless is_node($item);
  unless ($item->{config}) { warn " cannot generate environment no configuration\n"; return; }
  node_rows($out, $item);
}

sub node_rows {
  my ($out, $i) = @_;
  my $flag = int_setting($i, 'executionFlag');
  my $ada = language_is_ada($i);
  my $stage = join '', map { $flag & $_->[0] ? $_->[1] : '' } [1, 'c'], [2, 'p'], [4, 't'], [8, 'l'], [16, 'e'], [32, 'r'];
  my $S = sub { str($_[0], text($i, $_[1])) };
  my $N = sub { num($_[0], int_setting($i, $_[1])) };
  my $B = sub { num($_[0], bool_setting($i, $_[1])) };
  my $notB = sub { num($_[0], bool_setting($i, $_[1]) ? 0 : 1) };
  my $L = sub { my ($name, $key, $sep) = @_; lst($name, $sep // ', ', list_setting($i, $key)) };
  # A list written only when it holds something.
  my $L1 = sub { my ($name, $key) = @_; my @v = list_setting($i, $key); @v ? lst($name, ',', @v) : '' };
  my $test = is_test($i) ? $i : (grep { is_test($_) } ancestors($i))[0];
  my $package = $i->{install}{packages}{text($i, 'targetPath')};
  my $missing = "Error: Unable to generate the Divize Dizizivazo Dazi path because the target package named ["
    . text($i, 'targetPath') . "] cannot be found in the installation";
  my $intdir = text($i, 'intdir');
  my $outdir = text($i, 'outdir');
  my @conditions = map { s/\A\s+|\s+\z//gr } map { s/\\,/,/gr } split /(?<!\\),/, text($i, 'tcflags') =~ s/\A\s+|\s+\z//gr;

  print $out
    str(CONFIGURATION => $i->{config}{name}), str(EXECMODE => $flag & 0x100 ? 'DEBUG' : 'NORMAL'), str(STAGE => $stage),
    str(NAME => $i->{name}), str(FILENAME => defined $i->{file} ? absolute($i, $i->{file}) : ''),
    str(TARGETDIR => $package ? $package->{full_path} : $missing),
    str(LP_TARGETDIR => $package ? $package->{full_path} : $missing), $S->(INIFILE => 'iniFileName'),
    str(LOGFILENAME => log_file_name($i)), $S->(HOSTNAME => 'computerName'), $S->(ADDRESS => 'computerAddress'),
    $N->(PORT => 'computerPort'), $N->(UPLOADER_PORT => 'uploaderPort'), $S->(HOST_WORKING_DIR => 'ge_host_workdir'),
    str(INTDIR => $intdir), str(OUTDIR => $outdir), $S->(CSV_SEPARATOR => 'csvSeparator'),
    $S->(CSV_DECIMAL_SEPARATOR => 'csvDecimalSeparator'), $S->(CSV_THOUSAND_SEPARATOR => 'csvThousandSeparator'),
    $L->(SOURCES_DIR_LIST => 'sourceDirectories'), $B->(STRUCT_AS_CLASS => 'structDefinition'),
    $L->(INCLUDE_DIR_LIST => 'ge_incdir');
  print $out $S->(USER_ALK_FILE => 'ge_alk_file_name') if text($i, 'ge_alk_file_name') ne '';
  print $out
    $S->(SRCEXT => 'sourceExt'), $S->(OBJEXT => 'objectExt'), $S->(EXEEXT => 'binaryExt'), $S->(CPPFLAGS => 'cppFlags'),
    $S->(CFLAGS => 'cflags'), lst(GENERATION_CONDITION => ', ', grep { $_ ne '' } @conditions), $B->(DEBUG => 'debug'),
    str(TDP_LANGUAGE => uc text($i, 'sourceLanguage')), $L->(LIBRARY_DIR_LIST => 'ge_libdir'),
    lst(OBJECTS => ', ', out_files($i, 'OBJ')), lst(XOB => ', ', out_files($i, 'XOB')),
    lst(ADDITIONAL_LIBRARIES => ', ', map { out_files($_, 'LIB') } @{$i->{children} // []}),
    $B->(JAVA_BUILDJARFILE => 'javaBuildJarFile'), str(JAVA_JARFILENAME => $test ? binary_tester($test) : ''),
    $S->(JAVA_MANIFEST => 'javaManifest'), $L->(JAVA_JAR_OTHER_DIR => 'javaJarOtherDir'),
    lst(FDCFILES => ', ', out_files($i, 'FDC')), lst(OTSFILES => ', ', out_files($i, 'OTS'));
  my $env = setting($i, 'envVariables');
  if (ref $env eq 'HASH') {
    print $out "\$ENV{" . quote($_) . "} = " . quote($env->{$_}) . ";\n" for sort keys %$env;
  }
  my $tester = is_test($i) ? binary_tester($i) : undef;
  print $out
    str(TESTPROGRAM => $tester ? File::Spec->abs2rel($tester, directory($i)) : ''),
    str(TESTPROGRAM_ABS => $tester // ''), $S->(ARGUMENTS => 'arguments'),
    $S->(VIRTUAL_MACHINE_ARGUMENTS => 'virtualMachineArguments'), $S->(BINARYEXT => 'binaryExt'),
    $S->(LDFLAGS => 'ldflags'), $S->(LIBRARIES => 'additionnalObjects'), $B->(DVL_MULTI_THREADS => 'multiThreaded'),
    $N->(DVL_BUFFER_SIZE => 'bufferSize'), $N->(DVL_THREADS_MAX => 'maxThreads'),
    $S->(DVL_MAIN_PROCEDURE => 'mainProc'), $N->(DVL_CLOCK_KIND => 'clockKind'),
    $B->(DVC_RUN_GC_AT_EXIT => 'dvc_rungcatexit');
  my $test_name = is_test($i) ? $i->{name} : $test ? $test->{name} : 'dvlout';
  my $spt = str(DVL_OUT_FILE => File::Spec->catfile($intdir, "$test_name.spt"));
  print $out is_test($i) ? ($spt, str(TEST_NAME => $test_name)) : (str(TEST_NAME => $test_name), $spt);
  my $source_file = text($i, 'sourceFile');
  my $oti_file = text($i, 'otiFile');
  print $out
    $L->(JAVA_BOOTCLASSPATH => 'javaBootClasspath'), $L->(JAVA_CLASSPATH => 'javaClasspath'),
    $S->(JAVA_MAIN_CLASS => 'javaMainClass'), str(TDFFILE => result_file($i, 'dvt_tdf_name', 'tdf', 'tracer.tdf', 1)),
    str(SRCFILE => $source_file eq '<default>' ? "$i->{name}." . text($i, 'sourceExt') : $source_file),
    str(OTIFILE => $oti_file eq '<default>' ? File::Spec->catfile($intdir, "$i->{name}.oti") : $oti_file);
  tool_option_rows($out, $i, $S, $N, $B, $notB, $L, $L1);
  my $under = sub { my ($kind) = @_; grep({ $_->{kind} eq $kind } $i, ancestors($i)) ? 1 : 0 };
  print $out
    num(DVOMODE => $under->('object_testing')), num(DVUMODE => $under->('unit_testing')),
    num(DVSMODE => $under->('system_testing')), num(DVJMODE => $under->('java_testing')),
    num(DVPMODE => ($flag & 0x800) && !$ada ? 1 : 0), num(DVQMODE => ($flag & 0x1000) && !$ada ? 1 : 0),
    num(DVCMODE => $flag & 0x200 ? 1 : 0), num(DVTMODE => ($flag & 0x400) && !$ada ? 1 : 0),
    num(DVKMODE => ($flag & 0x2000) && !$ada ? 1 : 0), num(DVMMODE => $flag & 0x8000 ? 1 : 0),
    num(MISRA_MODE => $flag & 0x10000 ? 1 : 0), num(DVS_PROBE => ($flag & 0x4000) && !$ada ? 1 : 0);
  my $misra = text($i, 'misraconf');
  $misra = $misra eq '<default>' ? File::Spec->catfile($i->{install}{plugins} // '', 'Common', 'lib', 'confrule.xml')
         : File::Spec->file_name_is_absolute($misra) ? $misra : File::Spec->catfile(directory($i), $misra);
  print $out
    $B->(JAVA_STUB => 'javaStub'), $B->(JAVA_DISPLAY => 'javaDisplay'), $B->(MET_ONE_LEVEL => 'metOneLevel'),
    $L->(MET_RESTRICT_DIR => 'metRestrictDir'), str(MISRA_CONF => $misra), "\$MIME_NAME = 'UTF-8';\n";
  print $out "\$ENV{'DRAVOSTUDIO_VERBOSE'} = '1';\n" if $i->{install}{verbose};
}

# The block of tool options, feature by feature.
sub tool_option_rows {
  my ($out, $i, $S, $N, $B, $notB, $L, $L1) = @_;
  my $outdir = text($i, 'outdir');
  my $xrd = text($i, 'xrdFile');
  my $parent = $i->{parent};
  my $intermediate = text($i, 'intermediateFile');
  $intermediate = 'T' . ($parent && is_test($parent) ? $parent->{name} : $i->{name}) if $intermediate eq '<default>';
  print $out
    $N->(DVO_PREPRO_MAX_ERRORS => 'nuerror'), $notB->(DVO_PREPRO_NODLINE => 'nodline'),
    str(XRDFILE => $xrd eq '<default>' ? File::Spec->catfile($outdir, "$i->{name}.xrd") : $xrd),
    $B->(DVO_STOP_ON_ERROR => 'dvobreakonerror'), $notB->(DVO_DUMP_SUCCESS => 'dvonopassdump'),
    $N->(DVO_MAX_INSTANCES => 'dvomaxinstances'),
    num(DVO_PRINT_BUFFER_SIZE => bool_setting($i, 'printbuffer') ? int_setting($i, 'printbuffersize') : 0),
    $B->(DVK_STOP_ON_ERROR => 'dvkbreakonerror'), $notB->(DVK_DUMP_SUCCESS => 'dvknopassdump'),
    $B->(DVK_REPORT_REFLEXIVE_STATES => 'dvkreflexivestate'), $B->(DVK_INSTR_CONST => 'dvkconstmethods'),
    $B->(DVK_MT_SUPPORT => 'dvkreentrant'), $B->(DVK_CONST_ASSERTIONS => 'dvkstrictcheck'),
    $S->(DVU_DRAVO_CLASSNAME => 'dravoClassName'), str(DVU_INTERMEDIATE_FILE => $intermediate),
    $B->(DVU_SIMULATION => 'simulation'), $B->(CONTONWARN => 'preproerrorlevel'),
    $B->(DVU_BREAK_ON_TEST_FAILED => 'breakontest'), $B->(DVU_IS_OPTION => 'moreoptions'),
    $S->(DVU_OPTIONS => 'preparationOptions'), $N->(DVU_FILTER => 'filter'), $N->(DVU_STRATEGY => 'strategy'),
    $N->(DVU_REPORT_OUTLAY => 'reportOutlay'), $B->(DVU_IS_REPORT_OPTION => 'moreRoptions'),
    $S->(DVU_REPORT_OPTIONS => 'reportoptions'), $B->(DVU_COMPARE => 'comparaison'),
    $L->(DVS_INTERFACE_FILES => 'st_interface_files'), $S->(DVS_ALLOCATION => 'st_allocation'),
    $B->(DVS_NOTSHARED => 'st_notShared'), $B->(DVS_THREAD => 'st_thread');
  my $settings = $i->{config}{settings};
  print $out $S->(DVS_THREAD_FUNCTION => 'st_thread_function')
    if bool_setting($i, 'st_thread') && defined $settings->{st_thread_function};
  print $out $S->(DVS_TRACE => 'st_trace'), $B->(DVS_TRACE_CIRCULAR => 'st_trace_circular');
  print $out $N->(DVS_BUFSIZE => 'st_bufsize') if bool_setting($i, 'st_trace_circular') && int_setting($i, 'st_bufsize');
  print $out $S->(DVS_VAL_DISP => 'st_values') if text($i, 'st_values') ne '';
  print $out $S->(DVS_RA => 'st_repform') if text($i, 'st_repform') ne '';
  print $out
    $B->(DVS_TIME_STAMP => 'st_time'), $B->(DVS_DYN_FOLLOW => 'st_dynfol'), $B->(DVS_RT_BUFFER => 'st_item_buf'),
    $N->(DVS_BUFFER_SIZE => 'st_item_buf_size'), $B->(DVS_DYNFLW => 'st_dtrack'),
    $N->(DVS_TAGTBUF_SIZE => 'st_dtrack_buf_size'), $B->(DVS_PROBE_CUSTOM => 'st_custom'),
    $N->(DVS_PROBE_CUSTOM_TYPE => 'st_custom_type'), $S->(DVS_ADD_OPTIONS => 'st_addOptions'),
    $S->(DVS_REPLAY_CMDLINE_ARGS => 'st_replay_cmdline_args'), $N->(DVS_INTERRECV_TIMEOUT => 'st_interrecv_timeout'),
    $N->(DVG_FDC_NAME_OPT => 'fdc_name_opt');
  print $out $S->(DVG_FDC_VALUE => 'fdc_value') if int_setting($i, 'fdc_name_opt') =~ /\A[23]\z/;
  print $out $N->(DVG_TSF_NAME_OPT => 'tsf_name_opt');
  print $out $S->(DVG_TSF_VALUE => 'tsf_value') if int_setting($i, 'tsf_name_opt') =~ /\A[23]\z/;
  print $out
    $L1->(DVG_SELECTIVE_FILES => 'tsf_selective_file'), $L1->(DVG_SELECTIVE_CLASS => 'tsf_selective_class'),
    $L1->(DVG_EXCLUDED_DIRS => 'exclude_dir'), $L1->(DVG_DUMP_INCOMING_LIST => 'dump_incoming_list'),
    $L1->(DVG_DUMP_RETURNING_LIST => 'dump_returning_list'), $L1->(DVG_DUMP_CALLING_LIST => 'dump_calling_list'),
    $B->(DVG_HEADER_INSTR => 'no_header_instr'), $B->(DVG_INSTANTIATE_TEMPLATE => 'instantiate_template'),
    $S->(DVG_MISC_OPTIONS => 'misc_options'), $N->(DVC_INSTR_FUNCTIONS => 'dvc_instr_functions'),
    $N->(DVC_INSTR_CALLS => 'dvc_instr_calls'), $N->(DVC_INSTR_BLOCKS => 'dvc_instr_blocks'),
    $N->(DVC_INSTR_CONDITIONS => 'dvc_instr_conditions'),
    str(DVC_TIO_NAME => result_file($i, 'dvc_tio_name', 'tio', 'dravocov.tio', 1)),
    $B->(DVC_SELECTIVE_TERNARY => 'dvc_selective_no_ternary'), $B->(DVC_SELECTIVE_INLINE => 'dvc_selective_no_inline'),
    $B->(DVC_SELECTIVE_INCLUDED => 'dvc_selective_no_included'),
    $L1->(DVC_SELECTIVE_FUNCTIONS_LIST => 'dvc_selective_functions_list'),
    $B->(DVC_SELECTIVE_SPEC => 'dvc_selective_spec'), $N->(DVC_INFORMATION => 'dvc_information'),
    $S->(DVC_INSTR_CTRL_PREFIX => 'dvc_instr_ctrl_prefixe'), $N->(DVC_INSTR_CTRL_SUFFIX => 'dvc_instr_ctrl_suffixe'),
    $B->(DVC_METRICS => 'dvc_no_metrics'), $S->(DVC_USER_COMMENT => 'dvc_user_comment'),
    $B->(DVC_DUMP_DRIVER => 'dvc_dump_driver'),
    str(DVT_TDF_NAME => result_file($i, 'dvt_tdf_name', 'tdf', 'tracer.tdf', 1)),
    $B->(DVT_CALLING_SEQUENCED => 'dvt_calling_sequenced'), $B->(DVT_AGGREGATE_TRACES => 'dvt_aggregate_traces'),
    $B->(DVT_TEMPLATE_NOTES => 'dvt_template_notes'), $B->(DVT_SPLIT => 'dvt_split'),
    $N->(DVT_SPLIT_SIZE => 'dvt_split_size'),
    str(DVT_SPLIT_PREFIX => text($i, 'dvt_split_prefixe') eq '<default>' ? 'dvt' : text($i, 'dvt_split_prefixe')),
    $B->(DVT_LOOP => 'dvt_loop'), $S->(DVT_LOOP_FLAGS => 'dvt_loop_options'),
    $B->(DVT_RECORD_MAX_STACK => 'dvt_record_max_stack'), $notB->(DVT_ON_THE_FLY => 'dvt_on_fly'),
    $B->(DVT_ITEM_BUFFER => 'dvt_item_buffer'), $N->(DVT_ITEM_BUFFER_SIZE => 'dvt_item_buffer_size'),
    $B->(DVT_PARTIAL_DUMP => 'dvt_partial_dump'), $N->(DVT_SIGNAL_ACTION => 'dvt_signal_action'),
    $B->(DVT_TIMESTAMP => 'dvt_time_stamp'), $B->(DVT_HEAP_SIZE => 'dvt_heap_size'),
    $B->(DVT_THREAD_INFO => 'dvt_thread_info'),
    str(DVP_TMF_NAME => result_file($i, 'dvp_tmf_name', 'tmf', 'scourellt.tmf', 0)),
    $L1->(DVP_INSTR_CTRL_LIST => 'dvp_instr_ctrl'), $B->(DVP_REPORTS_FIU => 'dvp_errors_fiu'),
    $B->(DVP_REPORTS_MIU => 'dvp_errors_miu'), $B->(DVP_REPORTS_SIG => 'dvp_errors_sig'),
    $B->(DVP_REPORTS_FFM_FMWL => 'dvp_fmwl');
  print $out $N->(DVP_MAX_FREEQ_LENGTH => 'dvp_fmwl_queue_len'), $N->(DVP_MAX_FREEQ_SIZE => 'dvp_fmwl_queue_size')
    if bool_setting($i, 'dvp_fmwl');
  print $out
    $B->(DVP_REPORTS_ABWL => 'dvp_abwl'), $N->(DVP_RED_ZONE_SIZE => 'dvp_abwl_zone_size'),
    $N->(DVP_CALL_STACK_SIZE => 'dvp_call_stack'), $N->(JAVA_OBJECT_HASH_SIZE => 'javaObjectHashSize'),
    $N->(JAVA_CLASS_HASH_SIZE => 'javaClassHashSize'), $S->(JAVA_TRIGGER => 'javaTrigger'),
    $B->(JAVA_HIT_KEY => 'javaHitKey'), $B->(JAVA_NEXT_GC => 'javaNextGC'),
    $S->(JAVA_STUDIO_IP_ADRESS => 'javaStudioIPAdress'), $S->(JAVA_STUDIO_PORT_NB => 'javaStudioPortNb'),
    $S->(JAVA_TMF_FILENAME => 'javaTmfFileName'), $S->(JAVA_TSF_FILENAME => 'javaTsfFileName'),
    $L1->(JAVA_PACKAGE_ANALYZE => 'javaPackageAnalyze'), $L1->(JAVA_ANALYZE => 'javaAnalyze'),
    $L1->(JAVA_ANALYZE_ALLOC => 'javaAnalyzeAlloc'), $S->(JAVA_FILTER_OPTION => 'javaFilterOption'),
    str(DVQ_TZF_NAME => result_file($i, 'dvq_tzf_name', 'tzf', 'tallornlt.tzf', 0)),
    $B->(DVQ_DUMP_DRIVER => 'dvq_dump_driver');
}

# The lines the kind of a node adds after the common part.
sub kind_lines {
  my ($out, $item) = @_;
  if ($item->{kind} eq 'unit_testing') {
    my ($script) = grep { $_->{kind} eq 'test_script' && !$_->{excluded} } @{$item->{children} // []};
    print $out str(UNITTESTING_TESTSCRIPTNAME => $script ? absolute($script, $script->{file}) : ''), num(MATLAB => 0);
  } elsif ($item->{kind} eq 'test_script') {
    # Under an object-testing node: the directives files of the other scripts.
    my $parent = $item->{parent};
    print $out lst(OTIFILES => ',', oti_files($item, grep { $_ != $item } scripts_below($parent)))
      if $parent && $parent->{kind} eq 'object_testing';
    print $out lst(VT_ITEM_SELECTION => ', ', @{$item->{selected_cases} // []}),
      lst(VT_FAM_SELECTION => ', ', @{$item->{selected_families} // []});
  } elsif ($item->{kind} eq 'source') {
    print $out num(CODE_INSERTION => ($item->{mode} // 0) == 0 ? 1 : 0);
    my $parent = $item->{parent};
    my @scripts = $parent ? scripts_below($parent) : ();
    print $out lst(OTIFILES => ',', oti_files($item, @scripts))
      if $parent && ($parent->{kind} eq 'object_testing' || @scripts);
  }
}

# The test-script nodes below an item, at any depth, in tree order.
sub scripts_below {
  my ($item) = @_;
  return map { ($_->{kind} eq 'test_script' ? ($_) : ()), scripts_below($_) } @{$item->{children} // []};
}

# The directives files (kind "OTI") the scripts registered, relative to the
# item's directory.
sub oti_files {
  my ($item, @scripts) = @_;
  my %seen;
  return grep { !$seen{$_}++ } map { File::Spec->abs2rel($_, directory($item)) } map { out_files($_, 'OTI') } @scripts;
}

# The whole environment file of an item: common part, kind lines, "1;".
sub write_environment {
  my ($file, $item) = @_;
  open my $out, '>', $file or die "cannot write $file: $!\n";
  generate_env($out, $item);
  kind_lines($out, $item) if $item && is_node($item) && $item->{config};
  print $out "\n1;\n";
  close $out or die "cannot write $file: $!\n";
}

1;

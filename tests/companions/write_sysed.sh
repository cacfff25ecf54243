#!/bin/sh
# Stand-in companion: leaves both state files for the next start.
. "$VRD_TEST_COMPANIONS/restart.inc"
copy() { cp VRD72M.TMP SYSED.TMP; }
keep_and_restart copy

#!/bin/sh
# Stand-in companion: hands back a state whose return flag says the data
# does not continue the user's work.
. "$VRD_TEST_COMPANIONS/restart.inc"
keep_and_restart set_byte VRD72M.TMP 50 0

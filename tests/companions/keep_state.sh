#!/bin/sh
# Stand-in companion: keeps the state file, may change one byte of it.
. "$VRD_TEST_COMPANIONS/restart.inc"
change() {
    if [ -n "$VRD_TEST_OFFSET" ] && [ -n "$VRD_TEST_BYTE" ]; then
        set_byte VRD72M.TMP "$VRD_TEST_OFFSET" "$VRD_TEST_BYTE"
    fi
}
keep_and_restart change

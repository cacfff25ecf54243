#!/bin/sh
# Stand-in companion: removes the undo history left beside the state
# file, or changes its byte $VRD_TEST_OFFSET to the octal value
# $VRD_TEST_BYTE when both are set.
. "$VRD_TEST_COMPANIONS/restart.inc"
touch_history() {
    if [ -n "$VRD_TEST_OFFSET" ] && [ -n "$VRD_TEST_BYTE" ]; then
        set_byte VRD72M.UND "$VRD_TEST_OFFSET" "$VRD_TEST_BYTE"
    else
        rm -f VRD72M.UND
    fi
}
keep_and_restart touch_history

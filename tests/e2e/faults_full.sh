#!/usr/bin/env bash
# The walk of faults_readonly.sh with the program folder on a full disk.
FAULTS_MEDIUM=full exec bash "$(dirname "$0")/faults_readonly.sh" "$@"

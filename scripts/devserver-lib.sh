# Sourced by the demo and the sample-script test: starts vantrel-devserver on a free port and sets
# DEV_URL to its address. The caller passes the server binary, a work folder and extra arguments.
# usage: start_devserver DEVSERVER WORKDIR [ARGS...]
start_devserver() {
  local server=$1 work=$2
  shift 2
  "$server" --port 0 --db "$work/dev.db" "$@" >"$work/devserver.out" 2>"$work/devserver.log" &
  DEV_PID=$!
  local line=""
  for _ in $(seq 1 100); do
    line=$(head -n 1 "$work/devserver.out" 2>/dev/null || true)
    case "$line" in listening\ on\ *) break ;; esac
    sleep 0.05
  done
  case "$line" in
    listening\ on\ *) DEV_URL="http://${line#listening on }" ;;
    *) echo "the development server did not start:" >&2; cat "$work/devserver.log" >&2; return 1 ;;
  esac
}

stop_devserver() {
  if [ -n "${DEV_PID:-}" ]; then
    kill "$DEV_PID" 2>/dev/null || true
    wait "$DEV_PID" 2>/dev/null || true
    DEV_PID=""
  fi
}

# Writes the served version texts of the six volumes and of the app into WORK/versions; the server
# reads them again at each request, so a later call changes what it serves.
# usage: write_versions WORK RELEASE
write_versions() {
  local work=$1 release=$2
  mkdir -p "$work/versions"
  for v in m1_1 m1_2 m2_1 m2_2 m3_1 m3_2; do
    printf '{"data":{},"msg_text":"%s release %s"}' "$v" "$release" >"$work/versions/$v.txt"
  done
  printf '{"VUQO_Tamberly": 1}' >"$work/versions/app.txt"
}

# The server arguments for the sample: content folder and version addresses.
sample_server_args() {
  local here=$1 work=$2
  SERVER_ARGS=(--static /content="$here/sample/content")
  for v in m1_1 m1_2 m2_1 m2_2 m3_1 m3_2 app; do
    SERVER_ARGS+=(--post-file "/version/$v=$work/versions/$v.txt")
  done
}

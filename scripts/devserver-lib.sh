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

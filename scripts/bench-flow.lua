-- wrk script for scripts/bench-server.sh: the game's submission flow. Each
-- version answer's token goes into a pool; the next request takes a token
-- from it and submits a record for a fresh name, so every token is used
-- once, whatever connection asks next. done() prints the stored rate.
local alphabet = "KX4MQ7TZ2HWB9RFJ5NC3VYD8PGE6SUA1"
local letters = {}
for i = 1, 32 do letters[i - 1] = alphabet:sub(i, i) end

-- The game's text code: 5 bytes -> 8 letters of 5 bits each.
local function encode(s)
  local out = {}
  for i = 1, #s, 5 do
    local v = 0
    for k = 0, 4 do v = v * 256 + s:byte(i + k) end
    for j = 7, 0, -1 do
      local d = 32 ^ j
      out[#out + 1] = letters[math.floor(v / d) % 32]
    end
  end
  return table.concat(out)
end

local threads = {}
function setup(thread)
  thread:set("id", #threads)
  table.insert(threads, thread)
end

local tokens, pending, serial = {}, {}, 0
stored, refused = 0, 0

function request()
  local t = table.remove(tokens)
  if t == nil then
    pending[#pending + 1] = "v"
    return wrk.format("GET", "/cgi/version.pl?version&prg=Zarvex")
  end
  serial = serial + 1
  local r = "type=1|name=w" .. id .. "-" .. serial .. "|score=" .. (serial % 100000) ..
            "|key=Z|p=" .. t .. "|add=Benchland|z="
  while #r % 5 ~= 0 do r = r .. "0" end
  pending[#pending + 1] = "s"
  return wrk.format("GET", "/cgi/version.pl?hs&prg=Zarvex&inf=" .. encode(r))
end

function response(status, headers, body)
  -- Answers come back in the order asked on each connection, but wrk
  -- interleaves connections: tell the two kinds apart by their bodies.
  table.remove(pending, 1)
  if body:sub(1, 3) == "OK|" then
    local f = {}
    for p in body:gmatch("([^|]*)|") do f[#f + 1] = p end
    if f[5] then tokens[#tokens + 1] = f[5] end
  elseif status == 200 then
    stored = stored + 1
  else
    refused = refused + 1
  end
end

function done(summary, latency, requests)
  local s, r = 0, 0
  for _, t in ipairs(threads) do
    s = s + t:get("stored")
    r = r + t:get("refused")
  end
  io.write(string.format("flow: %d stored, %.0f stored/s, %d refused\n", s, s / (summary.duration / 1e6), r))
end
